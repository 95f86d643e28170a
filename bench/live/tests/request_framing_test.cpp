// How the server frames requests before a handler runs: where a request
// ends in the bytes a connection sent, and which bodies it refuses.
#include "bench/live/request_framing.h"

#include <gtest/gtest.h>

namespace {

struct FramingCase {
    std::string bytes;
    RequestState state;
    size_t request_bytes;  // when complete
    bool refused;
    const char *name;
};

const std::string GET_HEAD = "GET /state HTTP/1.1\r\nHost: 127.0.0.1:8321\r\n\r\n";
const std::string POST_HEAD = "POST /mouse HTTP/1.1\r\nHost: 127.0.0.1:8321\r\nContent-Length: 5\r\n\r\n";

const FramingCase FRAMING_CASES[] = {
    {"", RequestState::incomplete, 0, false, "nothing yet"},
    {"GET /state HTTP/1.1\r\nHost: 127", RequestState::incomplete, 0, false, "half a head"},
    {GET_HEAD, RequestState::complete, GET_HEAD.size(), false, "a GET"},
    {GET_HEAD + "GET /", RequestState::complete, GET_HEAD.size(), false, "a GET and the start of the next"},
    {POST_HEAD + "x=1", RequestState::incomplete, 0, false, "a body that has not all come"},
    {POST_HEAD + "x=1&y", RequestState::complete, POST_HEAD.size() + 5, false, "a POST with its body"},
    {"POST /mouse HTTP/1.1\r\ncontent-length:  2 \r\n\r\nab", RequestState::complete, 47, false,
     "the header in lower case, spaces around its value"},
    {"POST /mouse HTTP/1.1\r\nHost: a\r\n\r\n", RequestState::complete, 33, true, "a POST without a length"},
    {"POST /mouse HTTP/1.1\r\nContent-Length: 999\r\n\r\nab", RequestState::complete, 45, true,
     "a body too long: not waited for"},
    {"POST /mouse HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc", RequestState::complete, 52, true,
     "a chunked body"},
    {"GET /state HTTP/1.1\r\nX: " + std::string(MAX_HEAD_BYTES, 'a'), RequestState::head_too_large, 0, false,
     "a head that does not end"},
    {"GET /state HTTP/1.1\r\nX: " + std::string(MAX_HEAD_BYTES, 'a') + "\r\n\r\n", RequestState::head_too_large,
     0, false, "a head that ends too late"},
};

TEST(FrameRequest, FindsWhereTheFirstRequestEnds) {
    for (const FramingCase &c : FRAMING_CASES) {
        SCOPED_TRACE(c.name);
        RequestFraming framing = frame_request(c.bytes);
        EXPECT_EQ(framing.state, c.state);
        if (c.state == RequestState::complete) {
            EXPECT_EQ(framing.request_bytes, c.request_bytes);
            EXPECT_EQ(framing.refused, c.refused);
        }
    }
}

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
        EXPECT_NE(framing.reason.find(c.reason), std::string::npos) << framing.reason;
    }
}

}  // namespace
