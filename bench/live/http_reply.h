// What the live server answers to one request, before it is written: the
// request's one pass through the server's dispatch gives it.
#pragma once

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;

struct HttpReply {
    int status = 200;
    std::string content_type;
    std::string body;  // for an event stream, its first event
    // When set, sent instead of `body` and never copied: bytes that live as
    // long as the program (the page's files), or that `keeps` holds.
    std::string_view shared_body;
    std::shared_ptr<const void> keeps;
    std::vector<std::pair<std::string, std::string>> headers;  // besides the type and length
    bool event_stream = false;  // the connection goes on as an event stream
    bool close = false;         // the connection closes after it
    bool stream_refused = false;  // an event stream refused: every place is taken
};

// A refusal: `status` with the one-line `reason` as plain text.
HttpReply refusal(int status, const std::string &reason);
