#include "bench/live/request_framing.h"

#include <strings.h>

#include "bench/live/request_checks.h"

namespace {

constexpr const char *HEAD_END = "\r\n\r\n";
constexpr size_t HEAD_END_BYTES = 4;
// Longest Content-Length text read as a number.
constexpr size_t MAX_LENGTH_DIGITS = 9;

bool is_body_method(const std::string &method) {
    return method == "POST" || method == "PUT" || method == "PATCH";
}

// A header line's value, without the spaces around it.
std::string trimmed(const std::string &text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

}  // namespace

BodyFraming frame_body(const std::string &method, size_t content_length_count,
                       const std::string &content_length, bool has_transfer_encoding) {
    BodyFraming framing;
    if (has_transfer_encoding) {
        framing.status = 411;
        framing.reason = "send the body with a Content-Length header, not Transfer-Encoding";
    } else if (content_length_count > 1) {
        framing.status = 400;
        framing.reason = "Content-Length given twice";
    } else if (content_length_count == 0) {
        if (is_body_method(method)) {
            framing.status = 411;
            framing.reason = "a " + method + " needs a Content-Length header";
        }
    } else if (content_length.empty() || content_length.size() > MAX_LENGTH_DIGITS ||
               content_length.find_first_not_of("0123456789") != std::string::npos) {
        framing.status = 400;
        framing.reason = "Content-Length is not a number";
    } else if (std::stoul(content_length) > MAX_BODY_BYTES) {
        framing.status = 413;
        framing.reason = "request body too large";
    } else {
        framing.body_bytes = std::stoul(content_length);
    }
    return framing;
}

RequestFraming frame_request(const std::string &bytes) {
    RequestFraming framing;
    size_t head_end = bytes.find(HEAD_END);
    if (head_end == std::string::npos) {
        if (bytes.size() > MAX_HEAD_BYTES) framing.state = RequestState::head_too_large;
        return framing;
    }
    size_t head_bytes = head_end + HEAD_END_BYTES;
    if (head_bytes > MAX_HEAD_BYTES) {
        framing.state = RequestState::head_too_large;
        return framing;
    }
    size_t line_end = bytes.find("\r\n");
    std::string method = bytes.substr(0, bytes.find(' ') < line_end ? bytes.find(' ') : line_end);
    size_t length_count = 0;
    std::string length;
    bool transfer_encoding = false;
    while (line_end < head_end) {
        size_t start = line_end + 2;
        line_end = bytes.find("\r\n", start);
        size_t colon = bytes.find(':', start);
        if (colon == std::string::npos || colon > line_end) continue;
        std::string name = bytes.substr(start, colon - start);
        if (strcasecmp(name.c_str(), "Content-Length") == 0) {
            if (length_count++ == 0) length = trimmed(bytes.substr(colon + 1, line_end - colon - 1));
        } else if (strcasecmp(name.c_str(), "Transfer-Encoding") == 0) {
            transfer_encoding = true;
        }
    }
    BodyFraming body = frame_body(method, length_count, length, transfer_encoding);
    framing.refused = body.status != 0;
    if (!framing.refused && bytes.size() < head_bytes + body.body_bytes) return framing;
    framing.state = RequestState::complete;
    framing.request_bytes = head_bytes + body.body_bytes;
    return framing;
}
