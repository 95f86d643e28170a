// How the live server frames a request before any handler sees it: where
// the first request in the bytes a connection sent ends, and which bodies it
// refuses to wait for. A request is gathered whole (head and body) before it
// takes a worker, so a client that sends half a request holds none.
#pragma once

#include <cstddef>
#include <string>

// A request head (request line and headers) longer than this is refused.
inline constexpr size_t MAX_HEAD_BYTES = 8192;

// What a request says about its body, and whether the server takes it.
struct BodyFraming {
    size_t body_bytes = 0;  // what follows the head
    int status = 0;         // 0 when taken; else 400, 411 or 413
    std::string reason;     // why, when refused
};

// The body of a `method` request with the given Content-Length headers
// (`content_length_count` of them, the first `content_length`) and
// Transfer-Encoding. POST, PUT and PATCH must name their length; a body is
// at most MAX_BODY_BYTES; chunked bodies are not taken.
BodyFraming frame_body(const std::string &method, size_t content_length_count,
                       const std::string &content_length, bool has_transfer_encoding);

enum class RequestState {
    incomplete,      // more bytes are needed
    complete,        // the first request_bytes bytes are one request
    head_too_large,  // no end of the head within MAX_HEAD_BYTES
};

struct RequestFraming {
    RequestState state = RequestState::incomplete;
    size_t request_bytes = 0;  // when complete: head and body
    bool refused = false;      // when complete: the body's framing is refused, so the
                               // request is its head alone and the connection closes after
};

// Frames the first request in `bytes`, the connection's unread bytes.
RequestFraming frame_request(const std::string &bytes);
