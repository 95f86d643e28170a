// One client connection of the live server, on the server's one thread:
// Beast's parser reads each request, head then body, under deadlines; the
// server's dispatch answers it; and a connection whose request opened the
// event stream goes on as one. Nothing here blocks: a slow client holds a
// socket and a little memory, never the thread.
//
// - A connection that sends nothing for IDLE_TIMEOUT closes.
// - A request must arrive whole within REQUEST_TIME_LIMIT of its first
//   byte, else 408; a head over MAX_HEAD_BYTES gets 431, and a body that the
//   head frames as the server does not take (request_framing.h) gets its
//   refusal at once, unread.
// - A reply the client does not take within WRITE_TIMEOUT closes it.
// - An event stream closes when its client half-closes or goes away, or
//   has not taken what was sent for WRITE_TIMEOUT.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "bench/live/connection_cap.h"
#include "bench/live/http_reply.h"
#include "bench/live/request_framing.h"

// What a connection asks of the server that holds it.
class ConnectionOwner {
public:
    virtual HttpReply answer(const HttpRequest &request, const BodyFraming &framing) = 0;
    // The connection has become an event stream, or is one no longer.
    virtual void stream_opened() = 0;
    virtual void stream_closed() = 0;
    // The connection has closed and asks nothing more.
    virtual void connection_closed(const class HttpConnection &connection) = 0;
    // True once the server is stopping: replies then close their connection.
    virtual bool stopping() const = 0;

protected:
    ~ConnectionOwner() = default;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(boost::asio::ip::tcp::socket socket, ConnectionOwner &owner);
    HttpConnection(const HttpConnection &) = delete;
    HttpConnection &operator=(const HttpConnection &) = delete;

    // Reads its first request.
    void start();
    // Sends `reply` before reading anything, and closes.
    void refuse(const HttpReply &reply);
    // Closes at once; nothing more is read or written.
    void close();
    // On an event stream: sends `event`; while the client has not taken the
    // last, only the newest waits.
    void send_event(const std::string &event);
    bool is_event_stream() const { return event_stream_; }
    // What the server's cap weighs.
    HeldConnection held();

private:
    using Clock = std::chrono::steady_clock;
    using ErrorCode = boost::system::error_code;

    void wait_for_request();
    void read_head(Clock::time_point first_byte);
    void on_head(const ErrorCode &error);
    void on_body(const ErrorCode &error);
    // Refuses a request that did not arrive as the server reads it.
    void refuse_read(const ErrorCode &error);
    void answer(const BodyFraming &framing);
    void write_reply(const HttpReply &reply, bool close_after);
    void on_reply_written(const ErrorCode &error, bool close_after);
    // Stops sending, takes what the client still sends for a moment, so
    // that the reply is not lost to a reset, and closes.
    void close_after_reply();
    void drop_until_closed();
    void open_event_stream(const HttpReply &reply);
    void write_event(std::string chunk);

    boost::beast::tcp_stream stream_;
    // The request's time limit: the stream's own deadlines close the socket,
    // and a late request is answered 408 first.
    boost::asio::steady_timer request_timer_;
    bool reading_request_ = false;
    bool request_late_ = false;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    ConnectionOwner &owner_;
    bool head_only_ = false;         // the request is a HEAD
    size_t requests_ = 0;            // answered on this connection
    Clock::time_point waiting_since_;
    bool request_in_hand_ = false;
    bool event_stream_ = false;
    bool writing_ = false;           // an event is on its way
    std::string next_event_;         // the newest event while one is on its way
    bool closed_ = false;
};
