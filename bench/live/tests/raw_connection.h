// A TCP connection to the live server that sends exactly the bytes a test
// gives, for requests no HTTP client library would send: half a request, a
// body without its length, another Host.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <chrono>
#include <string>

class RawConnection {
public:
    explicit RawConnection(int port);  // to 127.0.0.1
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return stream_.socket().is_open(); }
    // Each send goes out at once, as its own segment.
    void set_no_delay();
    // The system takes no more than about `bytes` unread from the server.
    void set_receive_buffer(int bytes);
    bool send(const std::string &bytes);
    // What arrives until the server closes, `until` has arrived, or
    // `timeout` passes.
    std::string receive(std::chrono::milliseconds timeout, const std::string &until = "");
    // True when the server closed the connection within `timeout`.
    bool closed_within(std::chrono::milliseconds timeout);

private:
    // Reads what arrives within `timeout` into `chunk`: its count, 0 when
    // nothing came in time, -1 when the server closed or reset.
    long read_some(std::chrono::milliseconds timeout, char *chunk, size_t size);

    // The thread's event loop, which its connections share: one each would
    // cost three descriptors more a connection (its epoll, eventfd and
    // timerfd), and the cap's tests hold hundreds at once under the open-file
    // limit of a plain user, 1024.
    boost::asio::io_context &context_;
    // The server's own stream type, with no deadline: one would close the
    // connection when it passed, and a test goes on with a connection on
    // which a wait saw nothing. read_some's timeout cancels the read alone.
    boost::beast::tcp_stream stream_{context_};
};

// `text` with each %PORT% replaced by `port`.
std::string with_port(std::string text, int port);

// The status of an HTTP response ("HTTP/1.1 411 ..." gives 411); 0 if none.
int response_status(const std::string &response);
// What follows the response's head.
std::string response_body(const std::string &response);
