/*
 * Serves one request from memory and sends its reply to a non-waiting socket, using poll to wait
 * for space. Reads advance read_ through the gathered bytes, while write and is_writable share
 * wait_writable with different views of a client that has stopped sending. The request is held by
 * reference and the socket is not closed here, so both must outlast the stream.
 */
#include "bench/live/gathered_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

using NameOf = int (*)(int, sockaddr *, socklen_t *);

// The address and port of one end of `socket`: `name_of` is getpeername or
// getsockname.
void describe_end(int socket, NameOf name_of, std::string &ip, int &port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    char text[INET6_ADDRSTRLEN] = "";
    port = 0;
    // On failure the family matches neither branch, and the caller gets an empty address and port
    // 0.
    if (name_of(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        address.ss_family = AF_UNSPEC;
    if (address.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// Never negative, since poll takes a negative timeout as no limit at all. Fractions are dropped:
// 0.6 ms left gives 0, a last look without waiting.
int milliseconds_until(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

GatheredStream::GatheredStream(int socket, const std::string &request,
                               std::chrono::milliseconds write_timeout)
    : socket_(socket), request_(request), write_timeout_(write_timeout) {}

bool GatheredStream::is_readable() const { return read_ < request_.size(); }

// Asked between the chunks of an event stream: a page that has gone away
// closes its side, and its stream ends at the next chunk.
bool GatheredStream::is_writable() const {
    return wait_writable(Clock::now() + write_timeout_, false);
}

bool GatheredStream::wait_writable(Clock::time_point deadline,
                                   bool client_may_stop_sending) const {
    // poll reports POLLRDHUP only when asked. Left out, a client that has sent its request and
    // closed its sending side can still be written its reply; asked for, that half-close counts as
    // gone.
    short watched_events = client_may_stop_sending ? POLLOUT : POLLOUT | POLLRDHUP;
    for (;;) {
        pollfd watched{socket_, watched_events, 0};
        int ready = poll(&watched, 1, milliseconds_until(deadline));
        // The timeout is worked out again from the fixed deadline, so repeated signals do not
        // lengthen the wait.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        return (watched.revents & (POLLERR | POLLHUP | POLLRDHUP | POLLNVAL)) == 0 &&
               (watched.revents & POLLOUT) != 0;
    }
}

ssize_t GatheredStream::read(char *ptr, size_t size) {
    // Once the request is used up this is 0, which a reader takes as the end of the input.
    size_t count = std::min(size, request_.size() - read_);
    std::memcpy(ptr, request_.data() + read_, count);
    read_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t GatheredStream::write(const char *ptr, size_t size) {
    // One deadline covers the whole write: a client that takes a few bytes at a time does not gain
    // a fresh limit with each.
    auto deadline = Clock::now() + write_timeout_;
    size_t written = 0;
    while (written < size) {
        ssize_t sent = send(socket_, ptr + written, size - written, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            written += static_cast<size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Bytes may already have gone out when this fails, and their number is not reported,
            // so the reply cannot be resumed.
            if (!wait_writable(deadline, true)) return -1;
        } else {
            return -1;
        }
    }
    return static_cast<ssize_t>(size);
}

void GatheredStream::get_remote_ip_and_port(std::string &ip, int &port) const {
    describe_end(socket_, getpeername, ip, port);
}

void GatheredStream::get_local_ip_and_port(std::string &ip, int &port) const {
    describe_end(socket_, getsockname, ip, port);
}
