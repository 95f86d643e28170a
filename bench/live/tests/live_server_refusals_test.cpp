// What the live server refuses before any handler or the module sees it,
// over raw connections: a Host that is not the server's (a page on a
// rebound name), a body whose length is not given, and a request that
// stalls, each at once or within its time limit and with its reason.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/live/tests/live_server_fixture.h"
#include "bench/live/tests/raw_connection.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds AT_ONCE{300};
constexpr std::chrono::milliseconds REPLY_TIMEOUT{3000};
// A stalled request is refused REQUEST_TIMEOUT after its first byte, a
// moment before, so that the refusal is there within it.
constexpr std::chrono::milliseconds REQUEST_TIMEOUT{400};
constexpr std::chrono::milliseconds STALL_LIMIT_MIN{300};
constexpr std::chrono::milliseconds STALL_LIMIT_MAX{900};

ServerTimeouts short_request_timeout() {
    ServerTimeouts timeouts;
    timeouts.request = REQUEST_TIMEOUT;
    return timeouts;
}

class LiveServerRefusals : public LiveServerTest {
protected:
    LiveServerRefusals() : LiveServerTest(short_request_timeout()) {}
};

struct RefusalCase {
    std::string request;  // %PORT% stands for the server's port
    int status;
    const char *reason;
    bool closes;  // the server closes the connection after: the body is not read
    const char *name;
};

const RefusalCase REFUSAL_CASES[] = {
    {"POST /mouse HTTP/1.1\r\nHost: evil.example:%PORT%\r\nOrigin: http://evil.example:%PORT%\r\n"
     "Content-Length: 21\r\n\r\naction=press&x=57&y=27",
     421, "Host 'evil.example:%PORT%' is not this server; open http://127.0.0.1:%PORT%/\n",
     false, "a page on a rebound name posting with its own origin"},
    {"GET /state HTTP/1.1\r\nHost: evil.example:%PORT%\r\n\r\n", 421,
     "Host 'evil.example:%PORT%' is not this server; open http://127.0.0.1:%PORT%/\n",
     false, "a page on a rebound name reading the state"},
    {"GET /state HTTP/1.1\r\n\r\n", 421, "a request must name this server in its Host header\n",
     false, "no Host"},
    {"POST /mouse HTTP/1.1\r\nHost: 127.0.0.1:%PORT%\r\nHost: evil.example:%PORT%\r\n"
     "Content-Length: 22\r\n\r\naction=press&x=57&y=27",
     400, "Host given twice\n", false, "two Host headers, this server's first"},
    {"POST /mouse HTTP/1.1\r\nHost: 127.0.0.1:%PORT%\r\nOrigin: http://127.0.0.1:%PORT%\r\n"
     "Origin: http://evil.example:%PORT%\r\nContent-Length: 22\r\n\r\naction=press&x=57&y=27",
     400, "Origin given twice\n", false, "two Origin headers, the page's first"},
    {"POST /mouse HTTP/1.1\r\nHost: 127.0.0.1:%PORT%\r\n\r\n", 411,
     "a POST needs a Content-Length header\n", true, "a POST without a length"},
    {"POST /mouse HTTP/1.1\r\nHost: localhost:%PORT%\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nx=1&y\r\n0\r\n\r\n",
     411, "send the body with a Content-Length header, not Transfer-Encoding\n", true, "a chunked body"},
    {"POST /mouse HTTP/1.1\r\nHost: 127.0.0.1:%PORT%\r\nContent-Length: 100000\r\n\r\n", 413,
     "request body too large\n", true, "a body too large, not waited for"},
    {"GET /state HTTP/1.1\r\nHost: 127.0.0.1:%PORT%\r\nX-Padding: " + std::string(9000, 'a') + "\r\n\r\n",
     431, "request headers too large\n", true, "a head too large"},
};

// Each refusal comes at once and reaches nothing:
// the posted press on the power knob followed by a drag would switch the
// radio on.
TEST_F(LiveServerRefusals, RefusesAtOnceNamingWhatWasWrong) {
    for (const RefusalCase &c : REFUSAL_CASES) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server_.port());
        ASSERT_TRUE(connection.connected());
        auto sent_at = Clock::now();
        ASSERT_TRUE(connection.send(with_port(c.request, server_.port())));
        std::string reason = with_port(c.reason, server_.port());
        std::string response = connection.receive(REPLY_TIMEOUT, reason);
        EXPECT_LT(Clock::now() - sent_at, AT_ONCE);
        EXPECT_EQ(response_status(response), c.status) << response;
        EXPECT_EQ(response_body(response), reason);
        if (c.closes) EXPECT_TRUE(connection.closed_within(REPLY_TIMEOUT));
    }
    post_ok("/mouse", mouse_body("drag", POWER_KNOB_X, POWER_KNOB_Y - 11));
    post_ok("/mouse", mouse_body("release", POWER_KNOB_X, POWER_KNOB_Y - 11));
    std::string before = state();
    post_ok("/variable", "name=flaps&value=625");
    std::string now = wait_for_change_after(before);
    EXPECT_NE(now.find("\"power\":0"), std::string::npos) << now;
}

TEST_F(LiveServerRefusals, AcceptsTheLoopbackNamesOfItsPort) {
    for (const char *host : {"127.0.0.1", "localhost", "[::1]"}) {
        SCOPED_TRACE(host);
        RawConnection connection(server_.port());
        ASSERT_TRUE(connection.send("GET /state HTTP/1.1\r\nHost: " + std::string(host) + ":" +
                                    std::to_string(server_.port()) + "\r\nConnection: close\r\n\r\n"));
        EXPECT_EQ(response_status(connection.receive(REPLY_TIMEOUT, "\r\n")), 200);
    }
}

struct StallCase {
    const char *request;
    const char *name;
};

const StallCase STALL_CASES[] = {
    {"POST /variable HTTP/1.1\r\nHost: 127.0.0.1:%PORT%\r\nContent-Length: 23\r\n\r\nname=airspeed&v",
     "a body that stops half-way"},
    {"GET /state HTTP/1.1\r\nHost: 127.0", "a head that stops half-way"},
};

// The stalled requests wait at once, each timed from its own first byte.
TEST_F(LiveServerRefusals, ARequestThatStallsGets408AtItsTimeLimit) {
    std::vector<std::unique_ptr<RawConnection>> connections;
    std::vector<Clock::time_point> sent_at;
    for (const StallCase &c : STALL_CASES) {
        connections.push_back(std::make_unique<RawConnection>(server_.port()));
        sent_at.push_back(Clock::now());
        ASSERT_TRUE(connections.back()->send(with_port(c.request, server_.port())));
    }
    const std::string reason =
        "the request did not arrive in full within " + std::to_string(REQUEST_TIMEOUT.count()) + " ms\n";
    for (size_t i = 0; i < connections.size(); ++i) {
        SCOPED_TRACE(STALL_CASES[i].name);
        std::string response = connections[i]->receive(REPLY_TIMEOUT, reason);
        auto waited = Clock::now() - sent_at[i];
        EXPECT_EQ(response_status(response), 408) << response;
        EXPECT_EQ(response_body(response), reason);
        EXPECT_GT(waited, STALL_LIMIT_MIN);
        EXPECT_LT(waited, STALL_LIMIT_MAX);
        EXPECT_TRUE(connections[i]->closed_within(REPLY_TIMEOUT));
    }
}

// Two requests sent at once on one connection are both answered, in order.
TEST_F(LiveServerRefusals, AnswersRequestsSentTogetherInOrder) {
    RawConnection connection(server_.port());
    std::string host = "Host: 127.0.0.1:" + std::to_string(server_.port()) + "\r\n";
    ASSERT_TRUE(connection.send("POST /variable HTTP/1.1\r\n" + host +
                                "Content-Length: 23\r\n\r\nname=airspeed&value=277" +
                                "GET /nothing HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n"));
    std::string responses = connection.receive(REPLY_TIMEOUT, "no such page\n");
    EXPECT_EQ(responses.rfind("HTTP/1.1 204", 0), 0u) << responses;
    EXPECT_NE(responses.find("HTTP/1.1 404"), std::string::npos) << responses;
    EXPECT_NE(wait_for_state("\"value\":277}").find("\"name\":\"airspeed\""), std::string::npos);
}

}  // namespace
