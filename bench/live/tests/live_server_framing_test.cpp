// Which request bodies the server takes, decided from the head before any
// body is read: Beast's parser refuses a bad or repeated length and a body
// over the limit, and the server adds its own policy (a POST, PUT or PATCH
// names its length; no Transfer-Encoding).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "bench/live/request_checks.h"
#include "bench/live/tests/live_server_fixture.h"
#include "bench/live/tests/raw_connection.h"

namespace {

using LiveServerFraming = LiveServerTest;

constexpr std::chrono::milliseconds REPLY_TIMEOUT{3000};

// A request with the given method, path, extra head lines and body.
std::string request(const std::string &method, const std::string &path, const std::string &lines,
                    const std::string &body = "") {
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:%PORT%\r\nConnection: close\r\n" + lines + "\r\n" +
           body;
}

// A body of `bytes` bytes that sets the flaps: the value padded with zeros.
std::string flaps_body(size_t bytes) {
    const std::string head = "name=flaps&value=";
    return head + std::string(bytes - head.size() - 2, '0') + "50";
}

std::string content_length(size_t bytes) { return "Content-Length: " + std::to_string(bytes) + "\r\n"; }

struct FramingCase {
    std::string request;  // %PORT% stands for the server's port
    int status;
    const char *reason;  // part of the body
    const char *name;
};

const FramingCase FRAMING_CASES[] = {
    {request("GET", "/state", ""), 200, "{\"version\":", "a GET without a body"},
    {request("POST", "/variable", "Content-Length: 19\r\n", "name=flaps&value=50"), 204, "", "a POST of 19 bytes"},
    {request("POST", "/reload", "Content-Length: 0\r\n"), 204, "", "an empty POST"},
    {request("POST", "/variable", content_length(MAX_BODY_BYTES), flaps_body(MAX_BODY_BYTES)), 400,
     "value is not a decimal number", "the longest body, read whole and checked as a form"},
    {request("POST", "/variable", content_length(MAX_BODY_BYTES + 1), flaps_body(MAX_BODY_BYTES + 1)), 413,
     "request body too large", "one byte longer"},
    {request("POST", "/variable", "Content-Length: 99999999999999999999\r\n"), 400, "not a number",
     "a length too long to read"},
    {request("POST", "/variable", ""), 411, "a POST needs a Content-Length header", "a POST without a length"},
    {request("PUT", "/variable", ""), 411, "a PUT needs", "a PUT without a length"},
    {request("POST", "/variable", "Content-Length: 5\r\nContent-Length: 5\r\n", "x=1&y"), 400,
     "Content-Length given twice", "two lengths"},
    {request("POST", "/variable", "Content-Length: -5\r\n"), 400, "not a number", "a negative length"},
    {request("POST", "/variable", "Content-Length: 5 5\r\n"), 400, "not a number", "two numbers"},
    {request("POST", "/variable", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "x=1&y"), 411,
     "not Transfer-Encoding", "a length and a transfer encoding"},
    {request("GET", "/state", "Transfer-Encoding: chunked\r\n", "0\r\n\r\n"), 411, "not Transfer-Encoding",
     "a GET with a transfer encoding"},
};

TEST_F(LiveServerFraming, TakesOnlyBodiesOfAKnownLength) {
    for (const FramingCase &c : FRAMING_CASES) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server_.port());
        ASSERT_TRUE(connection.send(with_port(c.request, server_.port())));
        std::string response = connection.receive(REPLY_TIMEOUT);
        EXPECT_EQ(response_status(response), c.status) << response;
        EXPECT_NE(response_body(response).find(c.reason), std::string::npos) << response;
    }
}

}  // namespace
