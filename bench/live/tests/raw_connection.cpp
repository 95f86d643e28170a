/*
 * Gives tests a blocking TCP client on the loopback address whose every read has a time limit. The
 * reading calls fix one deadline and hand what is left of it to read_some, which starts a single
 * asynchronous read and runs the thread's shared event loop until it ends. No read is left pending
 * when read_some returns, which is what lets connections share the loop; each must stay on the
 * thread that made it.
 */
#include "bench/live/tests/raw_connection.h"

#include <boost/asio/write.hpp>

#include <cstdlib>

namespace asio = boost::asio;

namespace {

using Clock = std::chrono::steady_clock;

// Negative once the deadline has passed, which read_some takes as no time left.
std::chrono::milliseconds left_until(Clock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
}

boost::asio::io_context &thread_context() {
    thread_local boost::asio::io_context context;
    return context;
}

}  // namespace

RawConnection::RawConnection(int port) : context_(thread_context()) {
    boost::system::error_code error;
    stream_.connect({asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)}, error);
    // A refused connection does not throw; it shows as connected() being false.
    if (error) stream_.close();
}

RawConnection::~RawConnection() { stream_.close(); }

void RawConnection::set_receive_buffer(int bytes) {
    boost::system::error_code ignored;
    stream_.socket().set_option(asio::socket_base::receive_buffer_size(bytes), ignored);
}

void RawConnection::set_no_delay() {
    boost::system::error_code ignored;
    stream_.socket().set_option(asio::ip::tcp::no_delay(true), ignored);
}

bool RawConnection::send(const std::string &bytes) {
    boost::system::error_code error;
    return asio::write(stream_, asio::buffer(bytes), error) == bytes.size() && !error;
}

long RawConnection::read_some(std::chrono::milliseconds timeout, char *chunk, size_t size) {
    if (timeout.count() <= 0) return 0;
    long got = 0;
    bool done = false;
    stream_.async_read_some(asio::buffer(chunk, size), [&](boost::system::error_code error, size_t count) {
        done = true;
        // A cancelled read counts as nothing in time; any other error, the end of the stream
        // included, as closed.
        got = error == asio::error::operation_aborted ? 0 : error ? -1 : static_cast<long>(count);
    });
    // A loop that ran out of work stays stopped, and without this run_for would return at once.
    context_.restart();
    context_.run_for(timeout);
    // The handler writes to this call's locals, so it must have run before they go.
    if (!done) {  // nothing in time: the read is cancelled and its handler run
        stream_.cancel();
        context_.restart();
        context_.run();
    }
    return got;
}

std::string RawConnection::receive(std::chrono::milliseconds timeout, const std::string &until) {
    std::string received;
    auto deadline = Clock::now() + timeout;
    // The whole text is searched each time, so an `until` split between two reads is still found.
    while (until.empty() || received.find(until) == std::string::npos) {
        char chunk[4096];
        long count = read_some(left_until(deadline), chunk, sizeof chunk);
        if (count <= 0) break;
        received.append(chunk, static_cast<size_t>(count));
    }
    return received;
}

bool RawConnection::closed_within(std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        char chunk[4096];
        long count = read_some(left_until(deadline), chunk, sizeof chunk);
        if (count < 0) return true;
        if (count == 0) return false;
    }
}

std::string with_port(std::string text, int port) {
    const std::string mark = "%PORT%";
    // The search goes on from the digits just put in, which cannot hold another mark.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), std::to_string(port));
    return text;
}

int response_status(const std::string &response) {
    // The status is the three characters after the nine of \"HTTP/1.1 \", hence at least 12.
    if (response.rfind("HTTP/1.1 ", 0) != 0 || response.size() < 12) return 0;
    return std::atoi(response.substr(9, 3).c_str());
}

std::string response_body(const std::string &response) {
    size_t head_end = response.find("\r\n\r\n");
    return head_end == std::string::npos ? "" : response.substr(head_end + 4);
}
