// Which request bodies the live server refuses to wait for, decided from
// the request's head alone; and the longest head it reads.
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
