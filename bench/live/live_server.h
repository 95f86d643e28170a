// The live page's HTTP server: serves the embedded page files, the face
// image, the panel state and a stream of versions, and hands the page's
// checked requests to the panel. A request that fails its check gets a 4xx
// with a one-line reason and never reaches the panel.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "bench/live/routes.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

class LivePanel;

class LiveServer {
public:
    explicit LiveServer(LivePanel &panel);
    ~LiveServer();
    LiveServer(const LiveServer &) = delete;
    LiveServer &operator=(const LiveServer &) = delete;

    // Binds to `host`:`port`; port 0 takes a free one.
    bool bind(const std::string &host, int port, std::string &error);
    int port() const { return port_; }
    // Serves until stop; false when serving failed. Returns at once after
    // a stop.
    bool run();
    // From another thread than run's: ends open event streams and returns
    // once run has returned.
    void stop();

private:
    void handle(const httplib::Request &request, httplib::Response &response);
    void post(const httplib::Request &request, httplib::Response &response, Route route);
    void serve_events(httplib::Response &response);

    LivePanel &panel_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> serving_{false};  // run has begun and not returned
};
