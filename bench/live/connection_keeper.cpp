/*
 * Lends a connection to a worker only while a whole request is being answered, and otherwise polls
 * it on one thread. A socket enters through add, waits in incoming_ until the poll thread moves it
 * to waiting_, and leaves once its buffer frames a complete request; the worker then closes it or
 * returns it through hand_back. Workers and the poll thread share incoming_ and stopped_ under
 * lock_, and each handover writes to wake_fd_ so that poll returns. waiting_ has no lock: stop may
 * touch it only because it joins the thread first.
 */
#include "bench/live/connection_keeper.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "bench/live/request_checks.h"
#include "bench/live/request_framing.h"
#include "bench/live/worker_pool.h"

namespace {

constexpr size_t RECEIVE_CHUNK_BYTES = 4096;
constexpr std::chrono::milliseconds POLL_RETRY{10};
// Bytes read ahead of the request being gathered: its head and body, and a
// little of a request sent after it.
constexpr size_t MAX_UNREAD_BYTES = MAX_HEAD_BYTES + MAX_BODY_BYTES + RECEIVE_CHUNK_BYTES;

// A refusal the keeper sends itself, for a request no handler can see.
void send_refusal(int socket, const char *status_line, const std::string &reason) {
    // The newline counts towards Content-Length: "request headers too large" is 25 characters, so
    // 26 is sent.
    std::string body = reason + "\n";
    std::string response = std::string("HTTP/1.1 ") + status_line +
                           "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    // MSG_DONTWAIT keeps a client with a full socket from stalling the one thread that polls all
    // the others; MSG_NOSIGNAL turns a SIGPIPE from a closed peer into a plain error.
    ssize_t ignored = send(socket, response.data(), response.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    (void)ignored;  // best effort: the connection closes either way
}

}  // namespace

struct ConnectionKeeper::Connection {
    int socket = -1;
    // May run past one request: the surplus stays here while a worker answers the first, and is
    // framed when the connection comes back.
    std::string unread;           // received, not yet served
    Clock::time_point deadline;   // idle or request time limit
    bool gathering = false;       // part of a request has come
    size_t requests = 0;          // handed to a worker so far
};

ConnectionKeeper::ConnectionKeeper(const KeeperLimits &limits, WorkerPool &workers, Serve serve)
    : limits_(limits), workers_(workers), serve_(std::move(serve)),
      wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ConnectionKeeper::~ConnectionKeeper() {
    stop();
    if (wake_fd_ >= 0) close(wake_fd_);
}

void ConnectionKeeper::start() {
    // The exchange makes a second start do nothing; assigning to a thread that is still joinable
    // would end the process.
    if (running_.exchange(true)) return;
    thread_ = std::thread([this] { run(); });
}

void ConnectionKeeper::add(int socket) {
    int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto connection = std::make_shared<Connection>();
    connection->socket = socket;
    connection->deadline = Clock::now() + limits_.idle_timeout;
    // Counted before hand_back, which closes the socket at once after a stop and takes the count
    // down again; the other order would wrap the unsigned count below zero.
    ++open_;
    hand_back(std::move(connection));
}

void ConnectionKeeper::stop() {
    {
        // The flag is set before the wake, so the thread finds it when poll returns. A second
        // call, as from the destructor, finds both lists empty and does no harm.
        std::lock_guard<std::mutex> guard(lock_);
        stopped_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    running_ = false;
    for (auto &connection : waiting_) close_connection(connection);
    waiting_.clear();
    std::lock_guard<std::mutex> guard(lock_);
    for (auto &connection : incoming_) close_connection(connection);
    incoming_.clear();
}

// Under the lock the connection either joins incoming_ or, after a stop, stays in the local
// pointer and is closed below, so none is left in a list nobody reads.
void ConnectionKeeper::hand_back(ConnectionPointer connection) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!stopped_) {
            incoming_.push_back(std::move(connection));
            connection = nullptr;
        }
    }
    if (connection) close_connection(connection);
    else wake();
}

void ConnectionKeeper::wake() {
    uint64_t one = 1;
    ssize_t ignored = write(wake_fd_, &one, sizeof one);
    (void)ignored;  // a full counter already wakes the thread
}

// Leaves the caller's pointer null, so closing through it again does nothing and the socket
// number, which the system may reuse, is not closed twice.
void ConnectionKeeper::close_connection(ConnectionPointer &connection) {
    if (!connection) return;
    close(connection->socket);
    connection.reset();
    --open_;
}

void ConnectionKeeper::run() {
    std::vector<pollfd> watched;
    for (;;) {
        // Slot 0 is the wake descriptor, so waiting_[i] answers to watched[i + 1]; waiting_ must
        // not change between here and the loop that reads the results.
        watched.assign(1, pollfd{wake_fd_, POLLIN, 0});
        Clock::time_point next_deadline = Clock::now() + limits_.idle_timeout;
        for (const auto &connection : waiting_) {
            watched.push_back(pollfd{connection->socket, POLLIN, 0});
            next_deadline = std::min(next_deadline, connection->deadline);
        }
        // Rounded up: with 0.4 ms left, rounding down would give a timeout of 0 and spin until the
        // deadline passed.
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(next_deadline - Clock::now());
        int ready = poll(watched.data(), watched.size(),
                         static_cast<int>(std::max<long>(0, wait.count())));
        if (ready < 0 && errno != EINTR) std::this_thread::sleep_for(POLL_RETRY);
        if (watched[0].revents) {
            // Reading resets the counter to zero; left unread, it would make every later poll
            // return at once.
            uint64_t count;
            ssize_t ignored = read(wake_fd_, &count, sizeof count);
            (void)ignored;
        }
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (stopped_) return;
        }
        // What came in on the connections polled; new ones join after.
        std::vector<ConnectionPointer> still_waiting;
        Clock::time_point now = Clock::now();
        for (size_t i = 0; i < waiting_.size(); ++i) {
            ConnectionPointer &connection = waiting_[i];
            if (watched[i + 1].revents) {
                if (!receive(*connection)) {
                    close_connection(connection);
                    continue;
                }
                if (dispatch_if_whole(connection)) continue;
            }
            // A connection that has just begun a request got a new deadline in receive, so its old
            // idle limit cannot close it here.
            if (!close_if_late(connection, now)) still_waiting.push_back(std::move(connection));
        }
        waiting_.swap(still_waiting);
        take_incoming();
        make_room();
    }
}

bool ConnectionKeeper::close_if_late(ConnectionPointer &connection, Clock::time_point now) {
    if (now < connection->deadline) return false;
    if (connection->gathering)
        send_refusal(connection->socket, "408 Request Timeout",
                     "the request did not arrive in full within " +
                         std::to_string(limits_.request_timeout.count()) + " ms");
    close_connection(connection);
    return true;
}

void ConnectionKeeper::take_incoming() {
    std::vector<ConnectionPointer> arrived;
    {
        // Only the swap is done under the lock, so framing requests and submitting work do not
        // hold up workers handing connections back.
        std::lock_guard<std::mutex> guard(lock_);
        arrived.swap(incoming_);
    }
    for (auto &connection : arrived) {
        // A connection handed back may hold the next request already.
        if (!dispatch_if_whole(connection)) waiting_.push_back(std::move(connection));
    }
}

void ConnectionKeeper::make_room() {
    // open_ also counts connections out with workers, which cannot be closed from here; when
    // waiting_ is empty the count may stay over the limit until they return.
    while (open_ > limits_.max_connections && !waiting_.empty()) {
        auto nearest = std::min_element(waiting_.begin(), waiting_.end(),
                                        [](const auto &a, const auto &b) {
                                            return a->deadline < b->deadline;
                                        });
        if ((*nearest)->gathering)
            send_refusal((*nearest)->socket, "503 Service Unavailable",
                         "the server holds too many connections");
        close_connection(*nearest);
        waiting_.erase(nearest);
    }
}

bool ConnectionKeeper::receive(Connection &connection) {
    char chunk[RECEIVE_CHUNK_BYTES];
    while (connection.unread.size() < MAX_UNREAD_BYTES) {
        ssize_t count = recv(connection.socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (count > 0) {
            if (!connection.gathering) {
                // The limit runs from the first byte and later bytes do not extend it, so a client
                // that trickles its request still runs out of time.
                connection.gathering = true;
                connection.deadline = Clock::now() + limits_.request_timeout;
            }
            connection.unread.append(chunk, static_cast<size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        // An empty socket is the normal end of reading; a count of 0 (the peer closed) or another
        // error returns false.
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

bool ConnectionKeeper::dispatch_if_whole(ConnectionPointer &connection) {
    if (connection->unread.empty()) return false;
    // Bytes left over from the previous read never passed through receive as a first byte, so the
    // request's time limit starts here.
    if (!connection->gathering) {
        connection->gathering = true;
        connection->deadline = Clock::now() + limits_.request_timeout;
    }
    RequestFraming framing = frame_request(connection->unread);
    if (framing.state == RequestState::head_too_large) {
        send_refusal(connection->socket, "431 Request Header Fields Too Large",
                     "request headers too large");
        close_connection(connection);
        return true;
    }
    if (framing.state != RequestState::complete) return false;

    auto request = std::make_shared<std::string>(connection->unread.substr(0, framing.request_bytes));
    connection->unread.erase(0, framing.request_bytes);
    connection->gathering = false;
    // With max_requests at 100, the hundredth request is served with close_after set.
    bool close_after = framing.refused || ++connection->requests >= limits_.max_requests;
    // The task uses this keeper when it finishes, so the keeper must outlive the tasks it submits.
    // The deadline is set before hand_back, as the poll thread may own the connection straight
    // after.
    workers_.submit([this, connection, request, close_after]() mutable {
        if (serve_(connection->socket, *request, close_after)) {
            connection->deadline = Clock::now() + limits_.idle_timeout;
            hand_back(std::move(connection));
        } else {
            close_connection(connection);
        }
    });
    connection = nullptr;
    return true;
}
