/*
 * Decides from the method and the length headers whether a request's body can be taken, and how
 * many bytes it has. The first test that matches settles the outcome, so Transfer-Encoding is
 * refused even beside a valid Content-Length.
 */
#include "bench/live/request_framing.h"

#include "bench/live/request_checks.h"

namespace {

// Longest Content-Length text read as a number.
constexpr size_t MAX_LENGTH_DIGITS = 9;

bool is_body_method(const std::string &method) {
    return method == "POST" || method == "PUT" || method == "PATCH";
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
        // Other methods, such as GET, may leave the length out and pass with the framing as it was
        // constructed.
        if (is_body_method(method)) {
            framing.status = 411;
            framing.reason = "a " + method + " needs a Content-Length header";
        }
    } else if (content_length.empty() || content_length.size() > MAX_LENGTH_DIGITS ||
               content_length.find_first_not_of("0123456789") != std::string::npos) {
        framing.status = 400;
        framing.reason = "Content-Length is not a number";
    } else if (std::stoul(content_length) > MAX_BODY_BYTES) {
        // At most nine digits get here, which fit an unsigned long, so stoul cannot throw. A
        // length of 256 passes and 257 gets 413, while ten digits have already been refused with
        // 400.
        framing.status = 413;
        framing.reason = "request body too large";
    } else {
        framing.body_bytes = std::stoul(content_length);
    }
    return framing;
}
