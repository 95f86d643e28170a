// Which request bodies the server takes, decided from the head before any
// body is read: Beast's parser refuses a bad or repeated length and a body
// over the limit, and the server adds its own policy (a POST, PUT or PATCH
// names its length; no Transfer-Encoding).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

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
    {request("POST", "/variable", "Content-Length: 23, 23\r\n", "name=airspeed&value=123"), 400,
     "Content-Length is not a number", "a list of equal lengths"},
    {request("POST", "/variable", "Content-Length: 23,23\r\n", "name=airspeed&value=123"), 400,
     "Content-Length is not a number", "a list of equal lengths without a space"},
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
    EXPECT_EQ(state().find("\"value\":123}"), std::string::npos) << "a refused post set the airspeed";
}

// A GET of `bytes` bytes of head: the request line, its Host, and short
// fields, as a client with many cookies sends.
std::string head_of(size_t bytes, int port) {
    std::string head = "GET /state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                       "\r\nConnection: close\r\n";
    for (int field = 0; head.size() + 2 + 16 + 10 <= bytes; ++field) {
        char line[17];
        std::snprintf(line, sizeof line, "X-Fill-%04d: a\r\n", field);
        head += line;
    }
    head += "X-Last: " + std::string(bytes - head.size() - 2 - 10, 'a') + "\r\n";
    return head + "\r\n";
}

// The head's limit, 8 KB, holds for its bytes however they arrive: in one
// write, which the server reads in large pieces, or in pieces of 512 bytes.
TEST_F(LiveServerFraming, TheHeadsLimitHoldsHoweverItsBytesArrive) {
    const struct {
        size_t bytes;
        size_t piece;  // 0: all in one write
        int status;
    } cases[] = {
        {8192, 0, 200}, {8192, 512, 200}, {8193, 0, 431}, {8193, 512, 431},
        {9216, 0, 431}, {9216, 512, 431}, {16384, 0, 431}, {16384, 512, 431},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes in pieces of " + std::to_string(c.piece));
        std::string head = head_of(c.bytes, server_.port());
        ASSERT_EQ(head.size(), c.bytes);
        RawConnection connection(server_.port());
        connection.set_no_delay();
        if (c.piece == 0) {
            ASSERT_TRUE(connection.send(head));
        } else {
            for (size_t at = 0; at < head.size(); at += c.piece) {
                // Each piece its own segment, read on its own: the pause spaces them.
                if (!connection.send(head.substr(at, c.piece))) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        std::string response = connection.receive(REPLY_TIMEOUT);
        EXPECT_EQ(response_status(response), c.status) << response.substr(0, 200);
        if (c.status == 431) EXPECT_EQ(response_body(response), "request headers too large\n");
    }
}

}  // namespace
