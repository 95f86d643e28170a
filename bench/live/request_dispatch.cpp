#include "bench/live/request_dispatch.h"

#include "bench/live/host_check.h"
#include "bench/live/live_panel.h"
#include "bench/live/request_checks.h"

namespace http = boost::beast::http;

// A request on its way to its answer; a post's fields are read before it
// is answered.
struct Exchange {
    const HttpRequest &request;
    const ServedAt &served;
    LivePanel &panel;
    FormFields fields;
    std::string reason;  // why a post is refused
};

namespace {

constexpr int EVENT_STREAM_RETRY_S = 10;

// An absent field and an empty one both give an empty string, and of a repeated field only the
// first is seen. That is why admit counts Host and Origin before their single values are relied
// on.
std::string header(const HttpRequest &request, http::field name) {
    auto found = request.find(name);
    return found == request.end() ? std::string() : std::string(found->value());
}

// Before routing: one Host that names this server, at most one Origin, and
// a body framed as the server takes it.
bool admit(const HttpRequest &request, const ServedAt &served, HttpReply &reply) {
    std::string reason;
    if (request.count(http::field::host) > 1) {
        reply = refusal(400, "Host given twice");
    } else if (!check_host(header(request, http::field::host), served.host, served.port, reason)) {
        reply = refusal(421, reason);
    } else if (request.count(http::field::origin) > 1) {
        reply = refusal(400, "Origin given twice");
    } else {
        return body_taken(request, reply);
    }
    return false;
}

HttpReply no_content() {
    HttpReply reply;
    reply.status = 204;
    return reply;
}

// Bytes that a reply on its way shares: nothing is copied.
HttpReply shared(const char *content_type, const std::shared_ptr<const std::string> &bytes) {
    HttpReply reply;
    reply.content_type = content_type;
    reply.shared_body = *bytes;
    reply.keeps = bytes;
    return reply;
}

HttpReply face_png(Exchange &exchange) {
    std::shared_ptr<const std::string> png;
    uint64_t face_version = 0;
    std::string error;
    if (!exchange.panel.face_png(png, face_version, error))
        return refusal(500, "the face cannot be drawn: " + error);
    HttpReply reply = shared("image/png", png);  // the same bytes for every request of a face version
    reply.headers.emplace_back("X-Face-Version", std::to_string(face_version));
    return reply;
}

HttpReply state(Exchange &exchange) {
    return shared("application/json", exchange.panel.state_json());  // the same bytes a version
}

HttpReply events(Exchange &exchange) {
    if (!exchange.served.stream_free) {
        HttpReply reply = refusal(503, "the server keeps at most " + std::to_string(MAX_EVENT_STREAMS) +
                                           " event streams open; poll /state instead");
        reply.headers.emplace_back("Retry-After", std::to_string(EVENT_STREAM_RETRY_S));
        reply.stream_refused = true;
        return reply;
    }
    HttpReply reply;
    reply.content_type = "text/event-stream";
    reply.event_stream = exchange.request.method() != http::verb::head;
    if (reply.event_stream) reply.body = state_event(exchange.panel);
    return reply;
}

HttpReply mouse(Exchange &exchange) {
    MouseRequest mouse{};
    LivePanel &panel = exchange.panel;
    if (!check_mouse_request(exchange.fields, panel.points_width(), panel.points_height(), mouse,
                             exchange.reason))
        return refusal(400, exchange.reason);
    panel.mouse(mouse);
    return no_content();
}

HttpReply variable(Exchange &exchange) {
    SetVariable variable;
    if (!check_variable_request(exchange.fields, variable, exchange.reason)) return refusal(400, exchange.reason);
    exchange.panel.set_variable(variable);
    return no_content();
}

HttpReply ramp(Exchange &exchange) {
    double rate = 0;
    if (!check_ramp_request(exchange.fields, rate, exchange.reason)) return refusal(400, exchange.reason);
    exchange.panel.set_ramp(rate);
    return no_content();
}

HttpReply reload(Exchange &exchange) {
    if (!check_no_fields(exchange.fields, exchange.reason)) return refusal(400, exchange.reason);
    exchange.panel.reload_memories();
    return no_content();
}

// 204, 409 while one is under way, or 500 when the module cannot be loaded
// again.
HttpReply record(Exchange &exchange) {
    int status = 0;
    if (!check_no_fields(exchange.fields, exchange.reason)) return refusal(400, exchange.reason);
    if (!exchange.panel.start_recording(exchange.reason, &status)) return refusal(status, exchange.reason);
    return no_content();
}

// 204, or 409 when nothing is being recorded or the recording is full.
HttpReply mark(Exchange &exchange) {
    std::string note;
    if (!check_mark_request(exchange.fields, note, exchange.reason)) return refusal(400, exchange.reason);
    if (!exchange.panel.mark(exchange.reason, note)) return refusal(409, exchange.reason);
    return no_content();
}

// 200 with the scenario as an attachment named recorded.scenario, or 409.
HttpReply stop_recording(Exchange &exchange) {
    HttpReply reply;
    if (!check_no_fields(exchange.fields, exchange.reason)) return refusal(400, exchange.reason);
    if (!exchange.panel.stop_recording(reply.body)) return refusal(409, NOT_RECORDING);
    reply.content_type = "text/plain; charset=utf-8";
    reply.headers.emplace_back("Content-Disposition",
                               std::string("attachment; filename=\"") + RECORDED_FILE_NAME + "\"");
    return reply;
}

const Route ROUTES[] = {
    // method  path                answer
    {"GET",    "/face.png",        face_png},        // the radio face as the bench renders it
    {"GET",    "/state",           state},           // the panel as JSON
    {"GET",    "/events",          events},          // server-sent events: the version, each time it grows
    {"POST",   "/mouse",           mouse},           // a press, drag or release on the face
    {"POST",   "/variable",        variable},        // a host variable the slat gauge reads
    {"POST",   "/reload",          reload},          // places the radio again
    {"POST",   "/ramp",            ramp},            // the airspeed's climb or descent, knots per second
    {"POST",   "/recording/start", record},          // starts a recording of the page's actions
    {"POST",   "/recording/mark",  mark},            // adds expectations to the recording
    {"POST",   "/recording/stop",  stop_recording},  // ends it and gives the file
};

// A post from this server's page, with a form the route then checks.
HttpReply answer_post(Exchange &exchange, const Route &route) {
    const HttpRequest &request = exchange.request;
    std::string &reason = exchange.reason;
    if (!check_same_origin(header(request, http::field::origin), header(request, http::field::host), reason))
        return refusal(403, reason);
    if (!parse_form(request.body(), exchange.fields, reason)) return refusal(400, reason);
    return route.answer(exchange);
}

}  // namespace

RouteMatch find_route(const std::string &method, const std::string &path) {
    const std::string wanted = method == "HEAD" ? "GET" : method;
    RouteMatch match;
    std::string allow;
    if ((match.file = find_page_file(path))) allow = "GET";
    for (const Route &route : ROUTES) {
        if (path != route.path) continue;
        match.route = &route;
        allow = route.method;
    }
    if (allow.empty()) {
        match.status = 404;
        match.reason = "no such page";
    } else if (wanted != allow) {
        match.status = 405;
        match.reason = "use " + allow + " for " + path;
        match.allow = allow;
    }
    return match;
}

std::string state_event(LivePanel &panel) {
    return "data: " + *panel.state_json() + "\n\n";  // the JSON is on one line
}

std::string version_event(uint64_t version) { return "data: " + std::to_string(version) + "\n\n"; }

bool body_taken(const HttpRequest &request, HttpReply &refused) {
    http::verb method = request.method();
    if (request.count(http::field::transfer_encoding) > 0) {
        refused = refusal(411, TRANSFER_ENCODING_REFUSED);
    } else if (request.count(http::field::content_length) > 1) {  // the parser lets equal ones through
        refused = refusal(400, CONTENT_LENGTH_TWICE);
    } else if (auto length = request[http::field::content_length];
               length.find_first_not_of("0123456789") != length.npos) {
        refused = refusal(400, CONTENT_LENGTH_NOT_A_NUMBER);  // a list the parser took: its numbers are equal
    } else if (request.count(http::field::content_length) == 0 &&
               (method == http::verb::post || method == http::verb::put || method == http::verb::patch)) {
        refused = refusal(411, "a " + std::string(request.method_string()) + " needs a Content-Length header");
    } else {
        return true;
    }
    refused.close = true;  // its body, if any, is not read
    return false;
}

HttpReply refusal(int status, const std::string &reason) {
    HttpReply reply;
    reply.status = status;
    reply.content_type = "text/plain; charset=utf-8";
    reply.body = reason + "\n";
    return reply;
}

HttpReply dispatch_request(const HttpRequest &request, const ServedAt &served, LivePanel &panel) {
    HttpReply reply;
    if (!admit(request, served, reply)) return reply;
    std::string target(request.target());
    RouteMatch match = find_route(std::string(request.method_string()), target.substr(0, target.find('?')));
    if (match.status != 200) {
        reply = refusal(match.status, match.reason);
        if (!match.allow.empty()) reply.headers.emplace_back("Allow", match.allow);
        return reply;
    }
    Exchange exchange{request, served, panel, {}, {}};
    if (match.file) {
        std::string_view bytes(reinterpret_cast<const char *>(match.file->data), match.file->size);
        reply.content_type = match.file->content_type;
        reply.shared_body = bytes;
        if (match.file->sized_face) reply = shared(match.file->content_type, panel.page_document(bytes));
    } else {
        reply = request.method() == http::verb::post ? answer_post(exchange, *match.route)
                                                     : match.route->answer(exchange);
    }
    reply.headers.emplace_back("Cache-Control", "no-store");
    return reply;
}
