// One client connection of the live server, on the server's one thread. It
// owns its tcp_stream and flat_buffer; each request gets a fresh Beast
// request_parser with the server's limits, and a deadline before every read
// and write (ServerTimeouts, live_server.h). The server's dispatch answers
// the request; a request that opened the event stream turns the session
// into one. Nothing here blocks: a slow client holds a socket and a little
// memory, never the thread. A request refused as it is read (a head over
// MAX_HEAD_BYTES, a body over MAX_BODY_BYTES, or one the server's policy does
// not take, request_dispatch.h) gets its refusal at once, its body unread.
// A reply the client does not take within REPLY_WRITE_TIMEOUT closes it; an
// event stream closes too when its client half-closes or goes away.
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

class LiveServer;

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, LiveServer &server)
        : stream_(std::move(socket)), request_timer_(stream_.get_executor()), server_(server) {}

    // Reads the next request from its first byte, which starts its time
    // limit; until the byte comes, the idle timeout runs.
    void wait_for_request();
    // Sends `reply` (its head alone for a HEAD) and reads the next request,
    // or closes when `close_after`.
    void write_reply(HttpReply reply, bool close_after, bool head_only = false);
    // Closes at once; nothing more is read or written.
    void close();
    // On an event stream: sends `event` as one chunk; while the client has
    // not taken the last, only the newest waits. A `heartbeat` says no more
    // than that the server is there: it waits only when nothing else does,
    // and never takes the place of a state.
    void send_event(std::shared_ptr<const std::string> event, bool heartbeat = false);
    bool is_event_stream() const { return events_ != nullptr; }
    // What the server's cap weighs. The bytes the system holds unread come
    // from the socket under the stream: Beast's stream has no call for them.
    HeldConnection held() {
        boost::system::error_code error;
        return {waiting_since_, writing_ || events_, stream_.socket().available(error) > 0};
    }

private:
    using Clock = std::chrono::steady_clock;
    struct EventStream;

    // After the head, and after the body when it is taken: the answer, or the refusal.
    void on_read(const boost::system::error_code &error);
    void drop_until_closed();
    void open_event_stream(const HttpReply &reply);

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    // The request's time limit. A deadline of the stream would close the
    // socket when it passed, so it could not answer 408: while a request is
    // read the stream has none, and this timer ends the read for the 408.
    boost::asio::steady_timer request_timer_;
    LiveServer &server_;
    size_t requests_ = 0;  // answered on this connection
    Clock::time_point waiting_since_ = Clock::now();
    bool writing_ = false;  // a reply or an event is on its way
    std::shared_ptr<EventStream> events_;  // on an event stream
    bool closed_ = false;
};
