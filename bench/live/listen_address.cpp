/*
 * Asks the system resolver for the addresses behind a host and judges the whole list for loopback
 * at once.
 */
#include "bench/live/listen_address.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

constexpr uint32_t LOOPBACK_NET_MASK = 0xFF000000;  // 127.0.0.0/8
constexpr uint32_t LOOPBACK_NET = 0x7F000000;

bool is_loopback(const sockaddr *address) {
    if (address->sa_family == AF_INET) {
        uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in *>(address)->sin_addr.s_addr);
        return (ip & LOOPBACK_NET_MASK) == LOOPBACK_NET;
    }
    if (address->sa_family == AF_INET6)
        return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr);
    return false;
}

}  // namespace

bool resolve_listen_address(const std::string &host, bool &loopback, std::string &error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo *found = nullptr;
    int failure = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (failure != 0) {
        error = gai_strerror(failure);
        return false;
    }
    // One address outside loopback turns the answer false for good; a lookup that succeeded gives
    // at least one address to judge.
    loopback = true;
    for (const addrinfo *address = found; address; address = address->ai_next)
        loopback = loopback && is_loopback(address->ai_addr);
    freeaddrinfo(found);
    return true;
}
