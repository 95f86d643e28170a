// The Host a request may name: the server's own names at its port, so that
// a page on a rebound name is refused.
#include "bench/live/host_check.h"

#include <gtest/gtest.h>

namespace {

// One Host header against one listening address and port; name labels the row in a failure
// message.
struct HostCase {
    const char *host_header;
    const char *listen_address;
    int port;
    bool accepted;
    const char *name;
};

const HostCase HOST_CASES[] = {
    {"127.0.0.1:8321", "127.0.0.1", 8321, true, "the address served"},
    {"localhost:8321", "127.0.0.1", 8321, true, "localhost"},
    {"LocalHost:8321", "127.0.0.1", 8321, true, "localhost in another case"},
    {"[::1]:8321", "127.0.0.1", 8321, true, "the IPv6 loopback"},
    {"evil.example:8321", "127.0.0.1", 8321, false, "a rebound name"},
    {"localhost.evil.example:8321", "127.0.0.1", 8321, false, "a name that starts like localhost"},
    {"127.0.0.1:8322", "127.0.0.1", 8321, false, "another port"},
    {"127.0.0.1", "127.0.0.1", 8321, false, "no port, so port 80"},
    {"127.0.0.1", "127.0.0.1", 80, true, "no port on port 80"},
    {"127.0.0.1:", "127.0.0.1", 8321, false, "an empty port"},
    {"127.0.0.1:08321x", "127.0.0.1", 8321, false, "a port that is not a number"},
    {"[::1", "127.0.0.1", 8321, false, "an open bracket"},
    {"", "127.0.0.1", 8321, false, "no Host"},
    {"192.168.1.5:8321", "127.0.0.1", 8321, false, "another address"},
    {"192.168.1.5:8321", "192.168.1.5", 8321, true, "the address given with --host"},
    {"10.0.0.7:8321", "192.168.1.5", 8321, false, "not the address given with --host"},
    {"10.0.0.7:8321", "0.0.0.0", 8321, true, "any address literal on 0.0.0.0"},
    {"[fe80::1]:8321", "::", 8321, true, "any IPv6 literal on ::"},
    {"evil.example:8321", "0.0.0.0", 8321, false, "a name on 0.0.0.0"},
    {"[fd00::5]:8321", "fd00::5", 8321, true, "the IPv6 address given with --host"},
};

TEST(CheckHost, AcceptsOnlyTheServersOwnNames) {
    for (const HostCase &c : HOST_CASES) {
        SCOPED_TRACE(c.name);
        // Fresh for each row, so a reason left by an earlier refusal cannot affect the next check.
        std::string reason;
        EXPECT_EQ(check_host(c.host_header, c.listen_address, c.port, reason), c.accepted);
        // A reason must be given exactly when the host is refused.
        EXPECT_EQ(reason.empty(), c.accepted) << reason;
    }
}

// The first refusal quotes the Host and gives the address to open; a missing Host has nothing to
// quote and gets its own sentence.
TEST(CheckHost, ARefusalNamesTheHostAndThePagesAddress) {
    std::string reason;
    EXPECT_FALSE(check_host("evil.example:8321", "127.0.0.1", 8321, reason));
    EXPECT_EQ(reason, "Host 'evil.example:8321' is not this server; open http://127.0.0.1:8321/");
    EXPECT_FALSE(check_host("", "::1", 8321, reason));
    EXPECT_EQ(reason, "a request must name this server in its Host header");
}

// The brackets keep the address's colons apart from the one before the port, and the port is
// written even when it is 80.
TEST(PageUrl, PutsAnIpv6AddressInBrackets) {
    EXPECT_EQ(page_url("127.0.0.1", 8321), "http://127.0.0.1:8321/");
    EXPECT_EQ(page_url("::1", 80), "http://[::1]:80/");
}

}  // namespace
