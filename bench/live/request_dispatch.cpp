#include "bench/live/request_dispatch.h"

#include <cstdint>
#include <vector>

#include "bench/live/host_check.h"
#include "bench/live/live_panel.h"
#include "bench/live/request_checks.h"
#include "bench/live/routes.h"

namespace http = boost::beast::http;

namespace {

constexpr int EVENT_STREAM_RETRY_S = 10;

std::string header(const HttpRequest &request, http::field name) {
    auto found = request.find(name);
    return found == request.end() ? std::string() : std::string(found->value());
}

bool is_body_method(http::verb method) {
    return method == http::verb::post || method == http::verb::put || method == http::verb::patch;
}

// Before routing: one Host that names this server, at most one Origin, and
// a body framed as the server takes it.
bool admit(const HttpRequest &request, const ServedAt &served, HttpReply &reply) {
    std::string reason;
    if (request.count(http::field::host) > 1) {
        reply = refusal(400, "Host given twice");
        return false;
    }
    if (!check_host(header(request, http::field::host), served.host, served.port, reason)) {
        reply = refusal(421, reason);
        return false;
    }
    if (request.count(http::field::origin) > 1) {
        reply = refusal(400, "Origin given twice");
        return false;
    }
    return body_taken(request, reply);
}

HttpReply no_content() {
    HttpReply reply;
    reply.status = 204;
    return reply;
}

// Record: 204, 409 while one is under way, or 500 when the module cannot
// be loaded again. Mark: 204, or 409 when nothing is being recorded or the
// recording is full. Stop: 200 with the scenario as an attachment named
// recorded.scenario, or 409.
HttpReply recording_post(Route route, const FormFields &fields, LivePanel &panel) {
    std::string reason, note;
    HttpReply reply;
    switch (route) {
    case Route::record: {
        int status = 0;
        if (!check_no_fields(fields, reason)) return refusal(400, reason);
        if (!panel.start_recording(reason, status)) return refusal(status, reason);
        return no_content();
    }
    case Route::mark:
        if (!check_mark_request(fields, note, reason)) return refusal(400, reason);
        if (!panel.mark(reason, note)) return refusal(409, reason);
        return no_content();
    default:
        if (!check_no_fields(fields, reason)) return refusal(400, reason);
        if (!panel.stop_recording(reply.body)) return refusal(409, NOT_RECORDING);
        reply.content_type = "text/plain; charset=utf-8";
        reply.headers.emplace_back("Content-Disposition",
                                   std::string("attachment; filename=\"") + RECORDED_FILE_NAME + "\"");
        return reply;
    }
}

HttpReply post(const HttpRequest &request, Route route, LivePanel &panel) {
    FormFields fields;
    std::string reason;
    if (!check_same_origin(header(request, http::field::origin), header(request, http::field::host), reason))
        return refusal(403, reason);
    if (!parse_form(request.body(), fields, reason)) return refusal(400, reason);
    if (route == Route::record || route == Route::mark || route == Route::stop_recording)
        return recording_post(route, fields, panel);
    MouseRequest mouse{};
    VariableRequest variable{};
    double ramp = 0;
    switch (route) {
    case Route::mouse:
        if (!check_mouse_request(fields, panel.points_width(), panel.points_height(), mouse, reason)) break;
        panel.mouse(mouse);
        return no_content();
    case Route::variable:
        if (!check_variable_request(fields, variable, reason)) break;
        panel.set_variable(variable);
        return no_content();
    case Route::ramp:
        if (!check_ramp_request(fields, ramp, reason)) break;
        panel.set_ramp(ramp);
        return no_content();
    case Route::reload:
        if (!check_no_fields(fields, reason)) break;
        panel.reload_memories();
        return no_content();
    default:
        reason = "not a request the page posts";
        break;
    }
    return refusal(400, reason);
}

HttpReply open_events(bool head_only, const ServedAt &served, LivePanel &panel) {
    if (!served.stream_free) {
        HttpReply reply = refusal(503, "the server keeps at most " + std::to_string(MAX_EVENT_STREAMS) +
                                           " event streams open; poll /state instead");
        reply.headers.emplace_back("Retry-After", std::to_string(EVENT_STREAM_RETRY_S));
        return reply;
    }
    HttpReply reply;
    reply.content_type = "text/event-stream";
    reply.event_stream = !head_only;
    if (!head_only) reply.body = "data: " + std::to_string(panel.version()) + "\n\n";
    return reply;
}

// What a request that has found its route gets.
HttpReply carry_out(const HttpRequest &request, const RouteMatch &match, const ServedAt &served,
                    LivePanel &panel) {
    if (match.file) {
        HttpReply reply;
        reply.content_type = match.file->content_type;
        reply.shared_body = std::string_view(reinterpret_cast<const char *>(match.file->data), match.file->size);
        return reply;
    }
    switch (match.route) {
    case Route::face_png: {
        std::shared_ptr<const std::string> png;
        uint64_t face_version = 0;
        std::string error;
        if (!panel.face_png(png, face_version, error)) return refusal(500, "the face cannot be drawn: " + error);
        HttpReply reply;
        reply.content_type = "image/png";
        reply.shared_body = *png;  // the same bytes for every request of a face version
        reply.keeps = png;
        reply.headers.emplace_back("X-Face-Version", std::to_string(face_version));
        return reply;
    }
    case Route::state: {
        HttpReply reply;
        reply.content_type = "application/json";
        std::shared_ptr<const std::string> json = panel.state_json();
        reply.shared_body = *json;  // the same bytes for every request of a version
        reply.keeps = json;
        return reply;
    }
    case Route::events:
        return open_events(request.method() == http::verb::head, served, panel);
    default:
        return post(request, match.route, panel);
    }
}

}  // namespace

bool body_taken(const HttpRequest &request, HttpReply &refused) {
    if (request.count(http::field::transfer_encoding) > 0) {
        refused = refusal(411, TRANSFER_ENCODING_REFUSED);
    } else if (request.count(http::field::content_length) > 1) {  // the parser lets equal ones through
        refused = refusal(400, "Content-Length given twice");
    } else if (is_body_method(request.method()) && request.count(http::field::content_length) == 0) {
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
    reply = carry_out(request, match, served, panel);
    reply.headers.emplace_back("Cache-Control", "no-store");
    return reply;
}
