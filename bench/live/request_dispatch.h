// The one place every request the live server reads passes through: the
// checks of its Host and Origin and of its body's framing, its route (an
// exact path and the one method it takes), and the panel action it carries
// out, which gives its reply. A request that fails a check gets a 4xx with
// a one-line reason and never reaches the panel: one that names another
// Host than the server's or names it twice, whose body is not framed as the
// server takes it, or that is not what the page sends.
#pragma once

#include <cstdint>
#include <string>

#include "bench/live/http_reply.h"
#include "bench/live/page_files.h"

class LivePanel;
struct Exchange;

// At most this many event streams are open at once.
inline constexpr int MAX_EVENT_STREAMS = 24;

// The server a request reaches, as far as its answer depends on it.
struct ServedAt {
    std::string host;  // the address it listens on
    int port = 0;
    bool stream_free = false;  // fewer than MAX_EVENT_STREAMS are open
};

inline constexpr const char *TRANSFER_ENCODING_REFUSED =
    "send the body with a Content-Length header, not Transfer-Encoding";
inline constexpr const char *CONTENT_LENGTH_TWICE = "Content-Length given twice";
inline constexpr const char *CONTENT_LENGTH_NOT_A_NUMBER = "Content-Length is not a number";

// The server's policy for bodies, past what Beast's parser refuses: a POST,
// PUT or PATCH names its length, once, as one number (the parser takes a
// list of equal lengths, "22, 22", a known way to smuggle a request past a
// proxy that reads it otherwise), and no body comes with a
// Transfer-Encoding.
// False, with the refusal (which closes the connection), when the body is
// not taken; it is then never read.
bool body_taken(const HttpRequest &request, HttpReply &refused);

// The event streams' two events: the panel's state, which a page shows
// without asking /state, and the bare version, a heartbeat's.
std::string state_event(LivePanel &panel);
std::string version_event(uint64_t version);

// The reply to `request` (its head alone when its body is not taken).
HttpReply dispatch_request(const HttpRequest &request, const ServedAt &served, LivePanel &panel);

struct Route {
    const char *method;
    const char *path;
    HttpReply (*answer)(Exchange &exchange);
};

struct RouteMatch {
    const Route *route = nullptr;    // null for a page file, or when nothing matches
    const PageFile *file = nullptr;  // the page file
    int status = 200;    // 404 or 405 when nothing matches
    std::string reason;  // why, when nothing matches
    std::string allow;   // for 405: the method the path takes
};

// HEAD counts as GET.
RouteMatch find_route(const std::string &method, const std::string &path);
