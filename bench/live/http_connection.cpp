/*
 * Runs one HTTP connection as a chain of asynchronous steps, each handler holding a shared pointer
 * that keeps the object alive. A request goes from wait_for_request through read_head, on_head
 * and, if it has a body, on_body to answer, which asks the owner for a reply; write_reply sends
 * it, and on_reply_written loops back or drains and closes. An event stream leaves that loop for
 * good and sends chunks through write_event, one write at a time. Handlers check closed_ first,
 * because close can run while they are still queued.
 */
#include "bench/live/http_connection.h"

#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <cstdio>

#include "bench/live/request_checks.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {

constexpr std::chrono::milliseconds IDLE_TIMEOUT{5000};
// A request arrives whole within REQUEST_TIME_LIMIT of its first byte: the
// server gives up on it ANSWER_ALLOWANCE before, so that its 408 is there
// within the limit.
constexpr std::chrono::milliseconds REQUEST_TIME_LIMIT{1000};
constexpr std::chrono::milliseconds ANSWER_ALLOWANCE{50};
constexpr std::chrono::milliseconds WRITE_TIMEOUT{5000};
// After a refusal that closes: how long what the client still sends is
// taken and dropped.
constexpr std::chrono::milliseconds DRAIN_TIMEOUT{1000};
constexpr size_t MAX_REQUESTS = 1000;  // on one connection, which then closes
constexpr size_t READ_CHUNK_BYTES = 4096;
// An event stream's socket holds this little unsent (the system doubles
// it), so that a client that does not read soon stops taking writes.
constexpr int EVENT_STREAM_SEND_BUFFER = 4096;

const std::string KEEP_ALIVE = "timeout=" + std::to_string(IDLE_TIMEOUT.count() / 1000) +
                               ", max=" + std::to_string(MAX_REQUESTS);

// Frames data as one HTTP chunk with its size in hex: 26 bytes start with "1a". The data must not
// be empty, since a chunk of size 0 ends the whole body.
std::string chunk(const std::string &data) {
    char size[20];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

bool is(const boost::system::error_code &error, http::error wanted) { return error == wanted; }

}  // namespace

// The timer takes its executor from stream_, so stream_ must be declared before it. Reading waits
// for start, because shared_from_this does not work inside a constructor.
HttpConnection::HttpConnection(asio::ip::tcp::socket socket, ConnectionOwner &owner)
    : stream_(std::move(socket)), request_timer_(stream_.get_executor()), owner_(owner),
      waiting_since_(Clock::now()) {}

void HttpConnection::start() { wait_for_request(); }

HeldConnection HttpConnection::held() {
    HeldConnection held;
    // This time is set when the connection opens and again after each written reply, not at a
    // request's first byte.
    held.waiting_since = waiting_since_;
    held.request_in_hand = request_in_hand_ || event_stream_;
    boost::system::error_code error;
    // If the query fails, available returns 0 and the connection counts as having nothing unread.
    held.bytes_unread = stream_.socket().available(error) > 0;
    return held;
}

void HttpConnection::close() {
    if (closed_) return;
    // The owner may drop its last pointer in connection_closed; this one keeps the object alive
    // until the function returns. closed_ is set first, so handlers ended by the cancel and the
    // close return without acting, and a second close does nothing.
    auto keep = shared_from_this();
    closed_ = true;
    request_timer_.cancel();
    if (event_stream_) owner_.stream_closed();
    stream_.close();
    owner_.connection_closed(*this);
}

void HttpConnection::wait_for_request() {
    // Reading may take in bytes beyond one request. They are already off the socket, so waiting
    // for new ones could leave a complete request unanswered.
    if (buffer_.size() > 0) {  // the next request has begun already
        read_head(Clock::now());
        return;
    }
    stream_.expires_after(IDLE_TIMEOUT);
    stream_.async_read_some(buffer_.prepare(READ_CHUNK_BYTES),
                            [self = shared_from_this()](const ErrorCode &error, size_t bytes) {
                                if (self->closed_) return;
                                if (error) return self->close();  // idle too long, or gone
                                self->buffer_.commit(bytes);
                                self->read_head(Clock::now());
                            });
}

void HttpConnection::read_head(Clock::time_point first_byte) {
    // A parser handles a single message, so each request gets a new one, with its limits set
    // again.
    parser_.emplace();
    parser_->header_limit(MAX_HEAD_BYTES);
    parser_->body_limit(MAX_BODY_BYTES);
    // Lifts the idle limit, which would otherwise go on running; from here request_timer_ bounds
    // the read.
    stream_.expires_never();
    reading_request_ = true;
    request_late_ = false;
    // With a limit of 1000 ms and an allowance of 50 ms, the timer fires 950 ms after the first
    // byte.
    request_timer_.expires_at(first_byte + REQUEST_TIME_LIMIT - ANSWER_ALLOWANCE);
    request_timer_.async_wait([self = shared_from_this()](const ErrorCode &cancelled) {
        // A timer that has already expired can no longer be cancelled, so reading_request_ is
        // checked as well. The socket's operations are cancelled rather than the socket closed,
        // which leaves it open for the 408.
        if (cancelled || self->closed_ || !self->reading_request_) return;
        self->request_late_ = true;
        ErrorCode ignored;
        self->stream_.socket().cancel(ignored);  // the read ends, and refuse_read answers 408
    });
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](const ErrorCode &error, size_t) { self->on_head(error); });
}

void HttpConnection::on_head(const ErrorCode &error) {
    if (closed_) return;
    if (error) return refuse_read(error);
    const HttpRequest &request = parser_->get();
    head_only_ = request.method() == http::verb::head;
    auto length = request.find(http::field::content_length);
    BodyFraming framing =
        frame_body(std::string(request.method_string()), request.count(http::field::content_length),
                   length == request.end() ? std::string() : std::string(length->value()),
                   request.count(http::field::transfer_encoding) > 0);
    // A refused body is answered from the head alone, without being read; a request with no body
    // is already done. Others go on to read the body into the same parser.
    if (framing.status != 0 || parser_->is_done()) return answer(framing);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](const ErrorCode &error, size_t) { self->on_body(error); });
}

void HttpConnection::on_body(const ErrorCode &error) {
    if (closed_) return;
    if (error) return refuse_read(error);
    answer(BodyFraming{});
}

void HttpConnection::refuse_read(const ErrorCode &error) {
    reading_request_ = false;
    request_timer_.cancel();
    // Checked first: the timer's cancel arrives as operation_aborted, which further down means
    // closing without a reply.
    if (request_late_) {
        return write_reply(refusal(408, "the request did not arrive in full within " +
                                            std::to_string(REQUEST_TIME_LIMIT.count()) + " ms"),
                           true);
    }
    if (is(error, http::error::header_limit)) return write_reply(refusal(431, "request headers too large"), true);
    if (is(error, http::error::body_limit)) return write_reply(refusal(413, "request body too large"), true);
    if (is(error, http::error::bad_content_length)) {
        // A Content-Length already among the parsed fields means the one that failed came second;
        // otherwise the first was itself malformed.
        bool twice = parser_->get().count(http::field::content_length) > 0;
        return write_reply(refusal(400, twice ? "Content-Length given twice" : "Content-Length is not a number"),
                           true);
    }
    if (is(error, http::error::bad_transfer_encoding))
        return write_reply(refusal(411, "send the body with a Content-Length header, not Transfer-Encoding"), true);
    if (is(error, http::error::end_of_stream) || error == asio::error::eof ||
        error == asio::error::connection_reset || error == asio::error::operation_aborted)
        return close();
    write_reply(refusal(400, "bad request: " + error.message()), true);
}

void HttpConnection::answer(const BodyFraming &framing) {
    reading_request_ = false;
    request_timer_.cancel();
    request_in_hand_ = true;
    const HttpRequest &request = parser_->get();
    HttpReply reply = owner_.answer(request, framing);
    // An event stream skips the request count and keep-alive choice below, as its connection does
    // not return to reading requests.
    if (reply.event_stream) return open_event_stream(reply);
    // After a refused framing, the unread body would be taken for the next request, so the
    // connection must close. The thousandth request closes it too.
    bool close_after = framing.status != 0 || reply.close || !request.keep_alive() ||
                       ++requests_ >= MAX_REQUESTS || owner_.stopping();
    write_reply(reply, close_after);
}

void HttpConnection::write_reply(const HttpReply &reply, bool close_after) {
    request_in_hand_ = true;
    // The write goes on after this function returns, so the handler shares ownership of the
    // response.
    auto response = std::make_shared<http::response<http::string_body>>();
    response->result(static_cast<unsigned>(reply.status));
    response->version(11);
    for (const auto &field : reply.headers) response->set(field.first, field.second);
    // Set after the reply's own headers, so it replaces any Content-Type among them.
    if (!reply.content_type.empty()) response->set(http::field::content_type, reply.content_type);
    if (reply.status != 204) response->content_length(reply.body.size());
    // A HEAD reply still states the length the body would have: for a 120-byte body it says 120
    // and sends none.
    if (!head_only_) response->body() = reply.body;
    response->keep_alive(!close_after);
    if (!close_after) response->set("Keep-Alive", KEEP_ALIVE);
    stream_.expires_after(WRITE_TIMEOUT);
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response, close_after](const ErrorCode &error, size_t) {
                          self->on_reply_written(error, close_after);
                      });
}

void HttpConnection::on_reply_written(const ErrorCode &error, bool close_after) {
    if (closed_) return;
    if (error) return close();
    request_in_hand_ = false;
    // Cleared so that an error in reading the next head, before its method is known, is answered
    // with a body.
    head_only_ = false;
    waiting_since_ = Clock::now();
    if (close_after) return close_after_reply();
    wait_for_request();
}

// Needs no parsed request, so it can answer a connection whose reading never started.
void HttpConnection::refuse(const HttpReply &reply) { write_reply(reply, true); }

void HttpConnection::close_after_reply() {
    ErrorCode ignored;
    // Closing a socket with unread input can reset the connection and lose the reply before the
    // client reads it. So only the sending side ends here, and input is drained; the time limit is
    // set once, not renewed by each read.
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    buffer_.clear();
    stream_.expires_after(DRAIN_TIMEOUT);
    drop_until_closed();
}

// What the client sends is dropped; its half-close or its going away
// closes the connection.
void HttpConnection::drop_until_closed() {
    stream_.async_read_some(buffer_.prepare(READ_CHUNK_BYTES),
                            [self = shared_from_this()](const ErrorCode &error, size_t) {
                                if (self->closed_) return;
                                if (error) return self->close();
                                self->buffer_.clear();
                                self->drop_until_closed();
                            });
}

void HttpConnection::open_event_stream(const HttpReply &reply) {
    event_stream_ = true;
    // Matched by stream_closed in close, which tests event_stream_.
    owner_.stream_opened();
    ErrorCode ignored;
    stream_.socket().set_option(asio::socket_base::send_buffer_size(EVENT_STREAM_SEND_BUFFER), ignored);
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: " + reply.content_type + "\r\n";
    for (const auto &field : reply.headers) head += field.first + ": " + field.second + "\r\n";
    head += "Transfer-Encoding: chunked\r\n\r\n";
    // Set until the head and first chunk are out, so that events arriving meanwhile wait in
    // next_event_ rather than start an overlapping write.
    writing_ = true;
    auto bytes = std::make_shared<std::string>(head + chunk(reply.body));
    stream_.expires_after(WRITE_TIMEOUT);
    asio::async_write(stream_, asio::buffer(*bytes), [self = shared_from_this(), bytes](const ErrorCode &error, size_t) {
        if (self->closed_) return;
        if (error) return self->close();
        self->writing_ = false;
        // Lifted before the read below starts, so that a client which rightly stays silent is not
        // timed out.
        self->stream_.expires_never();
        self->buffer_.clear();
        self->drop_until_closed();  // a client sends nothing more on a stream
        if (!self->next_event_.empty()) self->write_event(std::move(self->next_event_));
    });
}

void HttpConnection::send_event(const std::string &event) {
    if (closed_ || !event_stream_) return;
    if (writing_) {
        // Only the newest waiting event is kept: if B and C come while A is being written, C
        // replaces B. An event must therefore make sense without those before it.
        next_event_ = chunk(event);
        return;
    }
    write_event(chunk(event));
}

void HttpConnection::write_event(std::string framed) {
    writing_ = true;
    // Callers may have moved next_event_ into framed, which leaves it valid but unspecified;
    // clearing it makes the emptiness test after the write reliable.
    next_event_.clear();
    auto bytes = std::make_shared<std::string>(std::move(framed));
    stream_.expires_after(WRITE_TIMEOUT);
    asio::async_write(stream_, asio::buffer(*bytes), [self = shared_from_this(), bytes](const ErrorCode &error, size_t) {
        if (self->closed_) return;
        if (error) return self->close();  // gone, or took nothing for WRITE_TIMEOUT
        self->writing_ = false;
        if (!self->next_event_.empty()) self->write_event(std::move(self->next_event_));
    });
}
