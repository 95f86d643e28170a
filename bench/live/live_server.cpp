#include "bench/live/live_server.h"

#include <httplib.h>

#include <chrono>
#include <thread>
#include <vector>

#include <cerrno>
#include <cstring>

#include "bench/live/host_check.h"
#include "bench/live/live_http_server.h"
#include "bench/live/live_panel.h"
#include "bench/live/recording_posts.h"
#include "bench/live/request_checks.h"
#include "bench/live/request_framing.h"

namespace {

// An event stream sends the version at least this often, so that the page
// sees repeat counts grow and a closed page is noticed.
constexpr std::chrono::milliseconds EVENT_HEARTBEAT{1000};
constexpr std::chrono::milliseconds STOP_POLL{5};
constexpr int EVENT_STREAM_RETRY_S = 10;

const LiveServerLimits LIMITS = {
    MAX_EVENT_STREAMS + 8,  // workers: the streams', and eight for everything else
    {
        std::chrono::milliseconds(1000),  // a request arrives in full within this
        std::chrono::milliseconds(5000),  // an idle connection closes after this
        MAX_OPEN_CONNECTIONS,
        1000,                             // requests on one connection
    },
    std::chrono::milliseconds(1000),  // each write is taken within this
    256,                              // connections queued before they are accepted
};

void refuse(httplib::Response &response, int status, const std::string &reason) {
    response.status = status;
    response.set_content(reason + "\n", "text/plain; charset=utf-8");
}

// A short reason for the errors httplib answers by itself.
const char *reason_for_status(int status) {
    switch (status) {
    case 400: return "bad request";
    case 404: return "no such page";
    case 413: return "request body too large";
    case 414: return "request path too long";
    default: return "request refused";
    }
}

}  // namespace

LiveServer::LiveServer(LivePanel &panel) : panel_(panel), server_(new LiveHttpServer(LIMITS)) {
    server_->set_payload_max_length(MAX_BODY_BYTES);
    server_->set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        return admit(request, response) ? httplib::Server::HandlerResponse::Unhandled
                                        : httplib::Server::HandlerResponse::Handled;
    });
    auto handler = [this](const httplib::Request &request, httplib::Response &response) {
        handle(request, response);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Patch(".*", handler);
    server_->Delete(".*", handler);
    server_->Options(".*", handler);
    server_->set_error_handler([](const httplib::Request &, httplib::Response &response) {
        if (response.body.empty()) refuse(response, response.status, reason_for_status(response.status));
    });
}

LiveServer::~LiveServer() = default;

bool LiveServer::bind(const std::string &host, int port, std::string &error) {
    port_ = server_->bind_and_listen(host, port);
    if (port_ <= 0) {
        bind_errno_ = errno;
        error = "cannot listen on " + host + ":" + std::to_string(port);
        if (bind_errno_) error += std::string(": ") + std::strerror(bind_errno_);
        return false;
    }
    host_ = host;
    return true;
}

bool LiveServer::run() {
    serving_ = true;
    bool served = stopping_ || server_->listen_after_bind();
    serving_ = false;
    return served;
}

// httplib's stop does nothing before its listening loop runs, and may be
// called only once while it runs: so a stop that comes while run is starting
// waits for the loop, stops it once, and returns when run has returned.
void LiveServer::stop() {
    stopping_ = true;
    panel_.interrupt_waits();
    bool stopped = false;
    while (serving_) {
        if (!stopped && server_->is_running()) {
            server_->stop();
            stopped = true;
        }
        std::this_thread::sleep_for(STOP_POLL);
    }
}

bool LiveServer::admit(const httplib::Request &request, httplib::Response &response) {
    std::string reason;
    if (!check_host(request.get_header_value("Host"), host_, port_, reason)) {
        refuse(response, 421, reason);
        return false;
    }
    BodyFraming body = frame_body(request.method, request.get_header_value_count("Content-Length"),
                                  request.get_header_value("Content-Length"),
                                  request.has_header("Transfer-Encoding"));
    if (body.status != 0) {
        refuse(response, body.status, body.reason);
        return false;
    }
    return true;
}

void LiveServer::handle(const httplib::Request &request, httplib::Response &response) {
    RouteMatch match = find_route(request.method, request.path);
    if (match.status != 200) {
        if (!match.allow.empty()) response.set_header("Allow", match.allow);
        refuse(response, match.status, match.reason);
        return;
    }
    response.set_header("Cache-Control", "no-store");
    if (match.file) {
        response.set_content(reinterpret_cast<const char *>(match.file->data), match.file->size,
                             match.file->content_type);
        return;
    }
    switch (match.route) {
    case Route::face_png: {
        std::vector<unsigned char> png;
        uint64_t face_version = 0;
        std::string error;
        if (!panel_.face_png(png, face_version, error)) {
            refuse(response, 500, "the face cannot be drawn: " + error);
            return;
        }
        response.set_header("X-Face-Version", std::to_string(face_version));
        response.set_content(reinterpret_cast<const char *>(png.data()), png.size(), "image/png");
        return;
    }
    case Route::state:
        response.set_content(snapshot_json(panel_.snapshot()), "application/json");
        return;
    case Route::events:
        serve_events(response);
        return;
    default:
        post(request, response, match.route);
        return;
    }
}

void LiveServer::post(const httplib::Request &request, httplib::Response &response, Route route) {
    FormFields fields;
    std::string reason;
    if (!check_same_origin(request.get_header_value("Origin"), request.get_header_value("Host"),
                           reason)) {
        refuse(response, 403, reason);
        return;
    }
    if (!parse_form(request.body, fields, reason)) {
        refuse(response, 400, reason);
        return;
    }
    if (is_recording_route(route)) {
        PostAnswer answer = answer_recording_post(panel_, route, fields);
        response.status = answer.status;
        if (!answer.disposition.empty()) response.set_header("Content-Disposition", answer.disposition);
        if (!answer.body.empty()) response.set_content(answer.body, answer.content_type);
        return;
    }
    MouseRequest mouse{};
    VariableRequest variable{};
    double ramp = 0;
    switch (route) {
    case Route::mouse:
        if (!check_mouse_request(fields, panel_.face_width(), panel_.face_height(), mouse, reason))
            break;
        panel_.mouse(mouse);
        response.status = 204;
        return;
    case Route::variable:
        if (!check_variable_request(fields, variable, reason)) break;
        panel_.set_variable(variable);
        response.status = 204;
        return;
    case Route::ramp:
        if (!check_ramp_request(fields, ramp, reason)) break;
        panel_.set_ramp(ramp);
        response.status = 204;
        return;
    case Route::reload:
        if (!check_no_fields(fields, reason)) break;
        panel_.reload_memories();
        response.status = 204;
        return;
    default:
        reason = "not a request the page posts";
        break;
    }
    refuse(response, 400, reason);
}

void LiveServer::serve_events(httplib::Response &response) {
    if (open_streams_.fetch_add(1) >= MAX_EVENT_STREAMS) {
        --open_streams_;
        response.set_header("Retry-After", std::to_string(EVENT_STREAM_RETRY_S));
        refuse(response, 503,
               "the server keeps at most " + std::to_string(MAX_EVENT_STREAMS) +
                   " event streams open; poll /state instead");
        return;
    }
    auto seen = std::make_shared<uint64_t>(0);
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, seen](size_t, httplib::DataSink &sink) {
            if (stopping_) return false;
            uint64_t version = panel_.wait_for_change(*seen, EVENT_HEARTBEAT);
            if (stopping_) return false;
            *seen = version;
            std::string message = "data: " + std::to_string(version) + "\n\n";
            return sink.write(message.data(), message.size());
        },
        [this](bool) { --open_streams_; });
}
