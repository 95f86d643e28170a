/*
 * Speaks raw bytes to the live server over a loopback socket and picks apart the text that comes
 * back. The constructor connects or leaves the socket at -1, so a test checks connected() before
 * it sends. Both waiting methods poll against a deadline fixed at their start, so data that
 * trickles in cannot stretch the timeout. Both also consume what they read: bytes taken by one
 * call are gone for the next. The free functions at the end prepare request text and split a
 * response, without touching a connection.
 */
#include "bench/live/tests/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

RawConnection::RawConnection(int port) {
    socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket_ >= 0 && connect(socket_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(socket_);
        // Marks the failed connection for connected() and keeps the destructor from closing the
        // descriptor a second time.
        socket_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (socket_ >= 0) close(socket_);
}

bool RawConnection::send(const std::string &bytes) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the test process. A partial send counts as failure and is not continued.
    return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::string RawConnection::receive(std::chrono::milliseconds timeout, const std::string &until) {
    std::string received;
    auto deadline = Clock::now() + timeout;
    // Searches all the bytes so far, so a mark split between two chunks is still found. An empty
    // mark means reading until close or timeout.
    while (until.empty() || received.find(until) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watched{socket_, POLLIN, 0};
        // The check for no time left must come before poll, which takes a negative timeout as
        // waiting without end.
        if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) break;
        char chunk[4096];
        ssize_t count = recv(socket_, chunk, sizeof chunk, 0);
        if (count <= 0) break;
        received.append(chunk, static_cast<size_t>(count));
    }
    return received;
}

bool RawConnection::closed_within(std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watched{socket_, POLLIN, 0};
        if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) return false;
        char chunk[4096];
        ssize_t count = recv(socket_, chunk, sizeof chunk, 0);
        // Bytes that arrive before the close are thrown away. A reset counts as closed too: TCP
        // can send one when a server closes with request bytes still unread.
        if (count == 0 || (count < 0 && errno == ECONNRESET)) return true;
    }
}

std::string with_port(std::string text, int port) {
    const std::string mark = "%PORT%";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), std::to_string(port));
    return text;
}

int response_status(const std::string &response) {
    // Nine characters of "HTTP/1.1 " and three digits make 12, the least that holds a status.
    if (response.rfind("HTTP/1.1 ", 0) != 0 || response.size() < 12) return 0;
    return std::atoi(response.substr(9, 3).c_str());
}

std::string response_body(const std::string &response) {
    size_t head_end = response.find("\r\n\r\n");
    return head_end == std::string::npos ? "" : response.substr(head_end + 4);
}
