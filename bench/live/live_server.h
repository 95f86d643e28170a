// The live page's HTTP server: serves the embedded page files, the face
// image, the panel state and a stream of versions, and hands the page's
// checked requests to the panel. A request that fails its check gets a 4xx
// with a one-line reason and never reaches the panel: one that names
// another Host than the server's, whose body is not framed as the server
// takes it, or that is not what the page sends.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "bench/live/routes.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

class LiveHttpServer;
class LivePanel;

// At most this many event streams are open at once, each holding a worker;
// the other workers answer everything else.
inline constexpr int MAX_EVENT_STREAMS = 24;
// Past this many open connections the server closes the one nearest its
// time limit.
inline constexpr size_t MAX_OPEN_CONNECTIONS = 256;

class LiveServer {
public:
    explicit LiveServer(LivePanel &panel);
    ~LiveServer();
    LiveServer(const LiveServer &) = delete;
    LiveServer &operator=(const LiveServer &) = delete;

    // Binds to `host`:`port`; port 0 takes a free one. On failure the error
    // names the address and the system's reason, and bind_errno is its errno.
    bool bind(const std::string &host, int port, std::string &error);
    int bind_errno() const { return bind_errno_; }
    int port() const { return port_; }
    // Serves until stop; false when serving failed. Returns at once after
    // a stop.
    bool run();
    // From another thread than run's: ends open event streams and returns
    // once run has returned.
    void stop();

private:
    // Before routing: the Host and the body's framing; false when refused.
    bool admit(const httplib::Request &request, httplib::Response &response);
    void handle(const httplib::Request &request, httplib::Response &response);
    void post(const httplib::Request &request, httplib::Response &response, Route route);
    void serve_events(httplib::Response &response);

    LivePanel &panel_;
    std::unique_ptr<LiveHttpServer> server_;
    std::string host_;
    int port_ = 0;
    int bind_errno_ = 0;
    std::atomic<int> open_streams_{0};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> serving_{false};  // run has begun and not returned
};
