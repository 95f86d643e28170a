// Which bodies the server refuses from a request's head, before it reads
// them.
#include "bench/live/request_framing.h"

#include <gtest/gtest.h>

namespace {

// One row of head data and the expected verdict. Status 0 means the body may be read and
// body_bytes says how long it is; another status is the HTTP error to answer with, and then
// body_bytes is 0.
struct BodyCase {
    const char *method;
    size_t length_count;
    const char *length;
    bool transfer_encoding;
    int status;
    size_t body_bytes;
    const char *reason;  // part of it
    const char *name;
};

// The limit lies between 256 and 257 bytes, the latter giving 413. A length of twenty digits gives
// 400 instead, because it cannot be read as a number at all. Transfer-Encoding is refused with 411
// even beside a valid length and even on a GET, so the body's size comes from Content-Length
// alone. Two Content-Length headers are refused whatever their value.
const BodyCase BODY_CASES[] = {
    {"GET", 0, "", false, 0, 0, "", "a GET without a body"},
    {"POST", 1, "17", false, 0, 17, "", "a POST of 17 bytes"},
    {"POST", 1, "0", false, 0, 0, "", "an empty POST"},
    {"POST", 1, "256", false, 0, 256, "", "the longest body"},
    {"POST", 1, "257", false, 413, 0, "request body too large", "one byte longer"},
    {"POST", 1, "99999999999999999999", false, 400, 0, "not a number", "a length too long to read"},
    {"POST", 0, "", false, 411, 0, "a POST needs a Content-Length header", "a POST without a length"},
    {"PUT", 0, "", false, 411, 0, "a PUT needs", "a PUT without a length"},
    {"POST", 2, "5", false, 400, 0, "Content-Length given twice", "two lengths"},
    {"POST", 1, "-5", false, 400, 0, "not a number", "a negative length"},
    {"POST", 1, "5 5", false, 400, 0, "not a number", "two numbers"},
    {"POST", 1, "5", true, 411, 0, "not Transfer-Encoding", "a length and a transfer encoding"},
    {"GET", 0, "", true, 411, 0, "not Transfer-Encoding", "a GET with a transfer encoding"},
};

TEST(FrameBody, TakesOnlyBodiesOfAKnownLength) {
    for (const BodyCase &c : BODY_CASES) {
        SCOPED_TRACE(c.name);
        BodyFraming framing = frame_body(c.method, c.length_count, c.length, c.transfer_encoding);
        EXPECT_EQ(framing.status, c.status);
        EXPECT_EQ(framing.body_bytes, c.body_bytes);
        // In accepted rows the expected part is empty and matches at once, so those rows rest on
        // the status and the length.
        EXPECT_NE(framing.reason.find(c.reason), std::string::npos) << framing.reason;
    }
}

}  // namespace
