/*
 * Decides from a request's Host header whether it is meant for this server, and words the refusal
 * when it is not. check_host has split_host take the header apart, requires the port to match, and
 * only then tries the name against the loopback names, the listen address and, on a wildcard,
 * address literals. Names are compared as text and never looked up, and no state is kept between
 * calls.
 */
#include "bench/live/host_check.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/asio/ip/address.hpp>

namespace {

constexpr int DEFAULT_HTTP_PORT = 80;
// Keeps std::stoi below from overflowing: five digits give at most 99999, and a number above 65535
// simply equals no listening port.
constexpr size_t MAX_PORT_DIGITS = 5;

const char *const LOOPBACK_NAMES[] = {"127.0.0.1", "localhost", "::1"};

bool is_address_literal(const std::string &name) {
    boost::system::error_code error;
    boost::asio::ip::make_address(name, error);
    return !error;
}

bool is_wildcard(const std::string &address) {
    return address == "0.0.0.0" || address == "::" || address.empty();
}

// Splits "name:port", "[v6]:port", "name" or "[v6]" into the name (no
// brackets, lower case) and the port; false when it is neither.
bool split_host(const std::string &host, std::string &name, int &port) {
    std::string rest;
    if (!host.empty() && host[0] == '[') {
        size_t close = host.find(']');
        if (close == std::string::npos) return false;
        name = host.substr(1, close - 1);
        rest = host.substr(close + 1);
    } else {
        size_t colon = host.find(':');
        // Without a colon, substr takes the whole string. An IPv6 address without brackets is
        // refused: "::1" splits into an empty name and the rest "::1", whose second colon fails
        // the digit check.
        name = host.substr(0, colon);
        rest = colon == std::string::npos ? "" : host.substr(colon);
    }
    name = boost::algorithm::to_lower_copy(name);
    port = DEFAULT_HTTP_PORT;
    if (rest.empty()) return !name.empty();
    if (rest[0] != ':' || rest.size() < 2 || rest.size() > MAX_PORT_DIGITS + 1 ||
        rest.find_first_not_of("0123456789", 1) != std::string::npos)
        return false;
    port = std::stoi(rest.substr(1));
    return !name.empty();
}

}  // namespace

std::string page_url(const std::string &listen_address, int port) {
    bool ipv6 = listen_address.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + listen_address + "]" : listen_address) + ":" + std::to_string(port) + "/";
}

bool check_host(const std::string &host_header, const std::string &listen_address, int port,
                std::string &reason) {
    std::string name;
    int named_port = 0;
    if (host_header.empty()) {
        reason = "a request must name this server in its Host header";
        return false;
    }
    if (split_host(host_header, name, named_port) && named_port == port) {
        for (const char *loopback : LOOPBACK_NAMES)
            if (name == loopback) return true;
        if (name == boost::algorithm::to_lower_copy(listen_address)) return true;
        // make_address only parses, so a host name fails here whatever it resolves to.
        if (is_wildcard(listen_address) && is_address_literal(name)) return true;
    }
    // A wildcard is not an address to browse to, so the message offers loopback instead.
    std::string shown_address = is_wildcard(listen_address) ? "127.0.0.1" : listen_address;
    reason = "Host '" + host_header + "' is not this server; open " + page_url(shown_address, port);
    return false;
}
