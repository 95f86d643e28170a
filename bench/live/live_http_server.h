// cpp-httplib's server with the live page's own connection handling. httplib
// accepts each connection and, for every request, reads, routes and answers
// it; but instead of giving a connection a worker for as long as it is open,
// it goes to a ConnectionKeeper, which gathers each request whole and hands
// it to one of a fixed number of workers. A worker is so held only while a
// request is answered, or for as long as an event stream is open.
#pragma once

#include <httplib.h>

#include <string>

#include "bench/live/connection_keeper.h"
#include "bench/live/worker_pool.h"

struct LiveServerLimits {
    size_t workers;
    KeeperLimits keeper;
    std::chrono::milliseconds write_timeout;  // a client must take each write within this
    int listen_backlog;  // connections the system queues before they are accepted
};

class LiveHttpServer : public httplib::Server {
public:
    explicit LiveHttpServer(const LiveServerLimits &limits);
    ~LiveHttpServer() override;

    // Binds to `host`:`port` (0: a free port) and listens; the port, or -1
    // with errno set by the call that failed.
    int bind_and_listen(const std::string &host, int port);

private:
    // httplib's hand-over of a connection just accepted.
    bool process_and_close_socket(socket_t sock) override;
    // On a worker: httplib answers the gathered request on `socket`.
    bool serve_request(int socket, const std::string &request, bool close_after);

    LiveServerLimits limits_;
    int listening_socket_ = -1;
    WorkerPool workers_;
    ConnectionKeeper keeper_;
};
