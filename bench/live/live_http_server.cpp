#include "bench/live/live_http_server.h"

#include <sys/socket.h>

#include <cerrno>

#include "bench/live/gathered_stream.h"

namespace {

// httplib's accepting loop gives each connection to the task queue it makes;
// this one hands it straight on (through the server's overridden
// process_and_close_socket) and, when the loop ends, stops the keeper and the
// workers.
class HandOverQueue : public httplib::TaskQueue {
public:
    HandOverQueue(ConnectionKeeper &keeper, WorkerPool &workers)
        : keeper_(keeper), workers_(workers) {
        keeper_.start();
    }
    void enqueue(std::function<void()> hand_over) override { hand_over(); }
    void shutdown() override {
        keeper_.stop();
        workers_.finish();
    }

private:
    ConnectionKeeper &keeper_;
    WorkerPool &workers_;
};

}  // namespace

LiveHttpServer::LiveHttpServer(const LiveServerLimits &limits)
    : limits_(limits), workers_(limits.workers),
      keeper_(limits.keeper, workers_, [this](int socket, const std::string &request, bool close_after) {
          return serve_request(socket, request, close_after);
      }) {
    // Address reuse lets the server start again at once after a stop; unlike
    // httplib's default it leaves out port sharing, so a second server on a
    // port in use fails instead of taking half its connections.
    set_socket_options([this](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening_socket_ = sock;
    });
    new_task_queue = [this] { return new HandOverQueue(keeper_, workers_); };
    // What the Keep-Alive header of each response tells the client.
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits.keeper.idle_timeout).count());
    set_keep_alive_max_count(limits.keeper.max_requests);
}

LiveHttpServer::~LiveHttpServer() {
    keeper_.stop();
    workers_.finish();
}

int LiveHttpServer::bind_and_listen(const std::string &host, int port) {
    errno = 0;
    int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound <= 0) return -1;
    // httplib listens with a queue of 5, which a burst of connections
    // overflows; the system then drops connection requests and clients
    // retry only a second later.
    ::listen(listening_socket_, limits_.listen_backlog);
    return bound;
}

bool LiveHttpServer::process_and_close_socket(socket_t sock) {
    keeper_.add(sock);
    return true;
}

bool LiveHttpServer::serve_request(int socket, const std::string &request, bool close_after) {
    GatheredStream stream(socket, request, limits_.write_timeout);
    bool close = close_after || svr_sock_ == INVALID_SOCKET;  // stopping
    bool closed = false;
    bool answered = process_request(stream, close, closed, nullptr);
    return answered && !close && !closed;
}
