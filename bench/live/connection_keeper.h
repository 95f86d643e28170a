// The connections the live server holds between requests, all polled by one
// thread. It gathers each request whole, head and body, and only then hands
// it to a worker, so a slow or half-open client holds a socket and never a
// worker. A request must arrive within `request_timeout` of its first byte
// (else 408), with a head of at most MAX_HEAD_BYTES (else 431); a connection
// that sends nothing for `idle_timeout` is closed. Past `max_connections`
// the connection nearest its time limit is closed to make room.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class WorkerPool;

struct KeeperLimits {
    std::chrono::milliseconds request_timeout;
    std::chrono::milliseconds idle_timeout;
    size_t max_connections;
    size_t max_requests;  // on one connection, which then closes
};

class ConnectionKeeper {
public:
    // Runs on a worker for each gathered request: answers it on `socket`
    // and says whether the connection stays open for the next one. With
    // `close_after` the connection must close: it has served its last
    // request, or the server refused the request's body.
    using Serve = std::function<bool(int socket, const std::string &request, bool close_after)>;

    ConnectionKeeper(const KeeperLimits &limits, WorkerPool &workers, Serve serve);
    ~ConnectionKeeper();
    ConnectionKeeper(const ConnectionKeeper &) = delete;
    ConnectionKeeper &operator=(const ConnectionKeeper &) = delete;

    void start();
    // Takes a connection just accepted.
    void add(int socket);
    // Closes every connection it holds and ends its thread; from then on a
    // connection a worker is done with is closed.
    void stop();

private:
    struct Connection;
    using ConnectionPointer = std::shared_ptr<Connection>;
    using Clock = std::chrono::steady_clock;

    void run();
    void take_incoming();
    void make_room();
    // Reads what the client sent; false when it has closed.
    bool receive(Connection &connection);
    // Hands the connection's first request to a worker when it is whole,
    // or refuses a head too large; true when the connection has left the
    // poll set, handed on or closed.
    bool dispatch_if_whole(ConnectionPointer &connection);
    // Closes connections past their time limits, with a 408 to one that
    // was sending a request; false for the rest.
    bool close_if_late(ConnectionPointer &connection, Clock::time_point now);
    void hand_back(ConnectionPointer connection);
    void close_connection(ConnectionPointer &connection);
    void wake();

    KeeperLimits limits_;
    WorkerPool &workers_;
    Serve serve_;
    int wake_fd_ = -1;

    std::mutex lock_;  // guards incoming_ and stopped_
    std::vector<ConnectionPointer> incoming_;  // accepted, or handed back
    bool stopped_ = false;

    std::vector<ConnectionPointer> waiting_;  // the poll thread's own
    std::atomic<size_t> open_{0};  // every connection not yet closed
    std::atomic<bool> running_{false};
    std::thread thread_;
};
