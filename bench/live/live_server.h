// The live page's HTTP server: Boost.Beast on one Boost.Asio io_context,
// run on one thread, which also drives the panel's update cycle; so the
// module is called from one thread only, as the simulator's panel thread
// calls it, and nothing needs a lock. It serves the embedded page files,
// the face image, the panel state and a stream of versions, and hands the
// page's checked requests to the panel (request_dispatch.h).
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/live/http_connection.h"
#include "bench/live/request_dispatch.h"

class LivePanel;

// Past this many open connections the server closes, for a new one, the
// oldest that holds no whole request (connection_cap.h).
inline constexpr size_t MAX_OPEN_CONNECTIONS = 256;

class LiveServer : private ConnectionOwner {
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
    // Cycles the panel and serves until stop; false when serving failed.
    // Returns at once after a stop.
    bool run();
    // From another thread than run's: closes every connection, event
    // streams too, and returns once run has returned.
    void stop();

private:
    HttpReply answer(const HttpRequest &request, const BodyFraming &framing) override;
    void stream_opened() override { ++open_streams_; }
    void stream_closed() override { --open_streams_; }
    void connection_closed(const HttpConnection &connection) override;
    bool stopping() const override { return stopping_; }

    void accept_next();
    void take(boost::asio::ip::tcp::socket socket);
    // Closes connections so that `newcomers` more make no more than the cap
    // (connection_cap.h); false when a newcomer is refused.
    bool make_room_for(size_t newcomers);
    void cycle_next();
    void heartbeat_next();
    void send_to_streams(const std::string &event);
    void shut_down();
    // Gives memory freed by a load back to the system once the load is over.
    void trim_memory_when_quiet();

    LivePanel &panel_;
    boost::asio::io_context context_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer cycle_timer_;
    boost::asio::steady_timer heartbeat_timer_;
    boost::asio::steady_timer retry_timer_;
    std::chrono::steady_clock::time_point next_cycle_;
    std::vector<std::shared_ptr<HttpConnection>> connections_;
    size_t open_streams_ = 0;
    size_t most_open_since_trim_ = 0;
    uint64_t version_sent_ = 0;
    std::string host_;
    int port_ = 0;
    int bind_errno_ = 0;
    bool failed_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> serving_{false};  // run has begun and not returned
};
