#include "bench/live/http_session.h"

#include <boost/beast/http/buffer_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/write.hpp>

#include "bench/live/live_server.h"
#include "bench/live/request_checks.h"
#include "bench/live/request_dispatch.h"

namespace asio = boost::asio;
namespace http = boost::beast::http;
using ErrorCode = boost::system::error_code;

namespace {

// A request head (request line and headers) longer than this is refused.
constexpr size_t MAX_HEAD_BYTES = 8192;
// A kept-alive connection closes after this many requests.
constexpr size_t MAX_REQUESTS_PER_CONNECTION = 1000;
// The server gives up on a late request ANSWER_ALLOWANCE before its time
// limit, so that its 408 is there within the limit.
constexpr std::chrono::milliseconds ANSWER_ALLOWANCE{50};
constexpr std::chrono::milliseconds REPLY_WRITE_TIMEOUT{5000};
// After a refusal that closes: how long what the client still sends is
// taken and dropped.
constexpr std::chrono::milliseconds DRAIN_TIMEOUT{1000};
constexpr size_t READ_CHUNK_BYTES = 4096;
// An event stream's socket holds this little unsent (the system doubles
// it), so that a client that does not read soon stops taking writes.
constexpr int EVENT_STREAM_SEND_BUFFER = 4096;

// A reply on its way: the response, and the reply whose bytes its body points into.
struct Outgoing {
    HttpReply reply;
    http::response<http::span_body<const char>> response;
};

// The refusal of a request that did not arrive as the parser reads it, with
// what of it was read; none when the client went away.
std::optional<HttpReply> read_refusal(const ErrorCode &error, const HttpRequest &request,
                                      std::chrono::milliseconds request_timeout) {
    if (error == http::error::end_of_stream || error == asio::error::eof || error == asio::error::connection_reset)
        return std::nullopt;
    // Only the request timer cancels a read; a session closed meanwhile never asks.
    if (error == asio::error::operation_aborted) {
        return refusal(408, "the request did not arrive in full within " + std::to_string(request_timeout.count()) +
                                " ms");
    }
    if (error == http::error::header_limit) return refusal(431, "request headers too large");
    if (error == http::error::body_limit) return refusal(413, "request body too large");
    if (error == http::error::bad_content_length && request.count(http::field::content_length) > 0)
        return refusal(400, CONTENT_LENGTH_TWICE);
    if (error == http::error::bad_content_length) return refusal(400, CONTENT_LENGTH_NOT_A_NUMBER);
    if (error == http::error::bad_transfer_encoding) return refusal(411, TRANSFER_ENCODING_REFUSED);
    return refusal(400, "bad request: " + error.message());
}

}  // namespace

// The stream's head and its serializer, which writes each event as a chunk;
// the event on its way, and the newest that waits for it.
struct HttpSession::EventStream {
    http::response<http::buffer_body> response;
    http::response_serializer<http::buffer_body> serializer{response};
    std::shared_ptr<const std::string> event, next;
};

void HttpSession::close() {
    if (closed_) return;
    auto keep = shared_from_this();
    closed_ = true;
    request_timer_.cancel();
    stream_.close();
    server_.session_closed(*this);
}

void HttpSession::wait_for_request() {
    if (buffer_.size() == 0) {
        stream_.expires_after(server_.timeouts().idle);
        return stream_.async_read_some(buffer_.prepare(READ_CHUNK_BYTES),
                                       [self = shared_from_this()](const ErrorCode &error, size_t bytes) {
                                           if (self->closed_) return;
                                           if (error) return self->close();  // idle too long, or gone
                                           self->buffer_.commit(bytes);
                                           self->wait_for_request();
                                       });
    }
    parser_.emplace();
    parser_->header_limit(MAX_HEAD_BYTES);
    parser_->body_limit(MAX_BODY_BYTES);
    auto limit = Clock::now() + server_.timeouts().request;
    // The request timer alone ends the read: a deadline of the stream would close
    // the socket, and under load could pass before the timer had its 408 written.
    stream_.expires_never();
    request_timer_.expires_at(limit - ANSWER_ALLOWANCE);
    // A wait that ended as the request came in finds the timer moved on.
    request_timer_.async_wait([self = shared_from_this()](const ErrorCode &cancelled) {
        if (cancelled || self->closed_ || self->request_timer_.expiry() > Clock::now()) return;
        self->stream_.cancel();  // the read ends aborted, and is refused with 408
    });
    // Beast's header limit counts the bytes from where its parse last stopped,
    // not from the head's first byte: a head of many short fields read in
    // large pieces passes it. The head's whole length, which the read gives,
    // holds it however the bytes arrive.
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](const ErrorCode &error, size_t head_bytes) {
                                bool too_long = !error && head_bytes > MAX_HEAD_BYTES;
                                self->on_read(too_long ? ErrorCode(http::error::header_limit) : error);
                            });
}

void HttpSession::on_read(const ErrorCode &error) {
    if (closed_) return;
    const HttpRequest &request = parser_->get();
    HttpReply refused;
    if (!error && !parser_->is_done() && body_taken(request, refused)) {
        return http::async_read(stream_, buffer_, *parser_,
                                [self = shared_from_this()](const ErrorCode &error, size_t) { self->on_read(error); });
    }
    request_timer_.expires_at(Clock::time_point::max());
    if (error) {
        std::optional<HttpReply> refusal = read_refusal(error, request, server_.timeouts().request);
        return refusal ? write_reply(std::move(*refusal), true) : close();
    }
    HttpReply reply = server_.answer(request);
    if (reply.event_stream) return open_event_stream(reply);
    bool close_after = reply.close || !parser_->is_done() || !request.keep_alive() ||
                       ++requests_ >= MAX_REQUESTS_PER_CONNECTION || server_.stopping();
    write_reply(std::move(reply), close_after, request.method() == http::verb::head);
}

void HttpSession::write_reply(HttpReply reply, bool close_after, bool head_only) {
    writing_ = true;
    auto out = std::make_shared<Outgoing>(Outgoing{std::move(reply), {}});
    const HttpReply &sent = out->reply;
    std::string_view bytes = sent.shared_body.empty() ? std::string_view(sent.body) : sent.shared_body;
    http::response<http::span_body<const char>> &response = out->response;
    response.result(static_cast<unsigned>(sent.status));
    for (const auto &field : sent.headers) response.set(field.first, field.second);
    if (!sent.content_type.empty()) response.set(http::field::content_type, sent.content_type);
    if (sent.status != 204) response.content_length(bytes.size());
    if (!head_only) response.body() = boost::beast::span<const char>(bytes.data(), bytes.size());
    response.keep_alive(!close_after);
    if (!close_after) {
        response.set("Keep-Alive", "timeout=" + std::to_string(server_.timeouts().idle.count() / 1000) +
                                       ", max=" + std::to_string(MAX_REQUESTS_PER_CONNECTION));
    }
    stream_.expires_after(REPLY_WRITE_TIMEOUT);
    http::async_write(stream_, response, [self = shared_from_this(), out, close_after](const ErrorCode &error, size_t) {
        if (self->closed_) return;
        if (error) return self->close();
        self->writing_ = false;
        self->waiting_since_ = Clock::now();
        if (!close_after) return self->wait_for_request();
        // The lingering close: stop sending, as Beast's own servers do on the
        // stream's socket, and take what the client still sends for a moment,
        // so that a reset does not lose the reply.
        ErrorCode ignored;
        self->stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        self->stream_.expires_after(DRAIN_TIMEOUT);
        self->drop_until_closed();
    });
}

// What the client sends is dropped; its half-close or its going away
// closes the connection.
void HttpSession::drop_until_closed() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(READ_CHUNK_BYTES),
                            [self = shared_from_this()](const ErrorCode &error, size_t) {
                                if (self->closed_) return;
                                if (error) return self->close();
                                self->drop_until_closed();
                            });
}

void HttpSession::open_event_stream(const HttpReply &reply) {
    // A socket option, which Beast's stream leaves to the socket under it.
    ErrorCode ignored;
    stream_.socket().set_option(asio::socket_base::send_buffer_size(EVENT_STREAM_SEND_BUFFER), ignored);
    events_ = std::make_shared<EventStream>();
    events_->response.set(http::field::content_type, reply.content_type);
    for (const auto &field : reply.headers) events_->response.set(field.first, field.second);
    events_->response.chunked(true);
    // A client sends nothing more on a stream: what it sends is dropped,
    // with no deadline, while each write has its own.
    stream_.expires_never();
    drop_until_closed();
    send_event(std::make_shared<const std::string>(reply.body));
}

// The first write sends the stream's head with the event; each write ends
// with Beast's need_buffer, the serializer waiting for the next event.
void HttpSession::send_event(std::shared_ptr<const std::string> event, bool heartbeat) {
    if (closed_ || !events_) return;
    if (writing_) {
        if (!heartbeat || !events_->next) events_->next = std::move(event);
        return;
    }
    writing_ = true;
    events_->event = event;
    // The body is only read; Beast's buffer body does not say so in its type.
    events_->response.body() = {const_cast<char *>(event->data()), event->size(), true};
    stream_.expires_after(server_.timeouts().stream_write);
    http::async_write(stream_, events_->serializer, [self = shared_from_this()](const ErrorCode &error, size_t) {
        if (self->closed_) return;
        if (error && error != http::error::need_buffer) return self->close();  // gone, or took nothing in time
        self->writing_ = false;
        if (self->events_->next) self->send_event(std::move(self->events_->next));
    });
}
