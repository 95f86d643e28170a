// The live page's HTTP server: Boost.Beast on one Boost.Asio io_context,
// run on one thread, which also drives the panel's update cycle; so the
// module is called from one thread only, as the simulator's panel thread
// calls it, and nothing needs a lock. A listener takes each connection
// into an HttpSession (http_session.h); the server keeps the open ones
// under its cap, cycles the panel, sends each new version to the event
// streams, and stops on SIGINT, SIGTERM or SIGHUP when asked to.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/live/http_reply.h"

class HttpSession;
class LivePanel;

// Past this many open connections the server closes, for a new one, the
// oldest that holds no whole request (connection_cap.h); a process allowed
// too few open files for it gets a smaller cap (set_connection_cap).
inline constexpr size_t MAX_OPEN_CONNECTIONS = 256;

// How long the server waits on a client.
struct ServerTimeouts {
    // A connection that sends nothing for this long closes.
    std::chrono::milliseconds idle{5000};
    // A request arrives whole within this of its first byte, else 408.
    std::chrono::milliseconds request{1000};
    // An event stream whose client takes nothing for this long closes.
    std::chrono::milliseconds stream_write{5000};
};

class LiveServer {
public:
    explicit LiveServer(LivePanel &panel, const ServerTimeouts &timeouts = {})
        : panel_(panel), timeouts_(timeouts) {}

    // Resolves `host` and listens on the first of its addresses that takes
    // `port`; port 0 takes a free one. On failure the error names the
    // address and the system's reason, and bind_errno is its errno.
    bool bind(const std::string &host, int port, std::string &error);
    int bind_errno() const { return bind_errno_; }
    int port() const { return port_; }
    // Every address `host` stood for is a loopback one (127.0.0.0/8, ::1).
    bool loopback_only() const { return loopback_only_; }
    // From then on SIGINT and SIGTERM stop the server.
    void stop_on_signals();
    // Before run: the cap on open connections, in place of
    // MAX_OPEN_CONNECTIONS; newcomers are let in past it up to twice it.
    void set_connection_cap(size_t cap) { connection_cap_ = cap; }
    size_t connection_cap() const { return connection_cap_; }
    // Cycles the panel and serves until stop; false when serving failed.
    // Returns at once after a stop.
    bool run();
    // From any thread: closes every connection, event streams too, and
    // makes run return.
    void stop();
    // The context the server runs on, for other work on its one thread
    // (serve --panel's watch on the panel.cfg); `close` runs at the stop,
    // so that the work leaves the context and run returns.
    boost::asio::io_context &context() { return context_; }
    void at_stop(std::function<void()> close) { at_stop_.push_back(std::move(close)); }

    // For the sessions, on the server's thread.
    const ServerTimeouts &timeouts() const { return timeouts_; }
    HttpReply answer(const HttpRequest &request);
    void session_closed(const HttpSession &session);
    bool stopping() const { return stopping_; }

private:
    void accept_next();
    void take(boost::asio::ip::tcp::socket socket);
    // Closes sessions so that `newcomers` more make no more than the cap
    // (connection_cap.h); false when a newcomer is refused.
    bool make_room_for(size_t newcomers);
    void cycle_next();
    // Sends the event streams the state when the version grew, else the
    // version as a heartbeat.
    void send_events(bool grown, bool heartbeat);
    void shut_down();

    LivePanel &panel_;
    const ServerTimeouts timeouts_;
    boost::asio::io_context context_;
    boost::asio::ip::tcp::acceptor acceptor_{context_};
    boost::asio::signal_set signals_{context_};
    boost::asio::steady_timer cycle_timer_{context_};
    boost::asio::steady_timer retry_timer_{context_};
    std::chrono::steady_clock::time_point next_cycle_;
    std::chrono::steady_clock::time_point last_event_;  // the first cycle sends one, to no stream yet
    // Until then each heartbeat carries padding, to find streams not read.
    std::chrono::steady_clock::time_point probe_streams_until_;
    std::vector<std::shared_ptr<HttpSession>> sessions_;
    std::vector<std::function<void()>> at_stop_;
    size_t open_streams_ = 0;
    size_t most_open_since_trim_ = 0;
    uint64_t version_sent_ = 0;
    size_t connection_cap_ = MAX_OPEN_CONNECTIONS;
    std::string host_;
    int port_ = 0;
    int bind_errno_ = 0;
    bool loopback_only_ = true;
    std::atomic<bool> stopping_{false};
};
