// live_server_benchmark: the live page's server under keep-alive load, in
// one run: requests a second and the median answer time of GET /state
// beside those of GET / (the embedded page, a static file of the same
// server), each path in turns, and the ratio of the two rates.
//
//   live_server_benchmark [--connections N] [--seconds S] [--turns T]
//
// N connections (default 100) each send one request after the other for S
// seconds (default 3) a turn; T turns (default 3) of each path alternate.
// The server runs on its own thread as `serve` runs it; the clients on
// CLIENT_THREADS threads of their own.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_panel.h"
#include "bench/command_line.h"
#include "bench/live/live_panel.h"
#include "bench/live/live_server.h"

namespace asio = boost::asio;
namespace http = boost::beast::http;
using Clock = std::chrono::steady_clock;

namespace {

// Each of these threads runs an io_context of its own, so all handlers of one connection run on
// one thread and a Client needs no lock.
constexpr int CLIENT_THREADS = 4;

// What one turn of load() measured. median_ms stays 0 when no answer came at all.
struct Turn {
    double per_second = 0;
    double median_ms = 0;
    size_t failed = 0;
};

// One kept-alive client connection: asks for its path again as soon as the
// answer has come, until `stop`; connects again when the server ends the
// connection (after its most requests on one).
class Client : public std::enable_shared_from_this<Client> {
public:
    // The request, the stop flag and the two result slots are held by reference: they belong to
    // load(), which joins the client threads before they go out of scope.
    Client(asio::io_context &context, const std::string &request, const std::atomic<bool> &stop,
           std::vector<double> &answers_ms, size_t &failed)
        : socket_(context), request_(request), stop_(stop), answers_ms_(answers_ms), failed_(failed) {}

    // Each pending handler holds a shared_ptr to the client, which keeps it alive between steps.
    // Once a step starts no further operation, the last pointer goes and the socket closes with
    // it. The client must therefore already be owned by a shared_ptr when this is called.
    void start(const asio::ip::tcp::endpoint &server) {
        server_ = server;
        socket_.async_connect(server, [self = shared_from_this()](const boost::system::error_code &error) {
            if (error) return self->fail();
            self->socket_.set_option(asio::ip::tcp::no_delay(true));
            self->ask();
        });
    }

private:
    void ask() {
        // The flag is looked at only between requests, so a request already sent is still answered
        // and counted after the stop.
        if (stop_) return;
        asked_at_ = Clock::now();
        asio::async_write(socket_, asio::buffer(request_),
                          [self = shared_from_this()](const boost::system::error_code &error, size_t) {
                              if (error) return self->fail();
                              // The read needs a message without earlier contents. buffer_ is
                              // kept, as it may hold bytes read beyond the last answer.
                              self->response_ = {};
                              http::async_read(self->socket_, self->buffer_, self->response_,
                                               [self](const boost::system::error_code &error, size_t) {
                                                   self->answered(error);
                                               });
                          });
    }

    // An error or a status other than 200 ends this client for the rest of the turn, so each
    // client adds at most one to the failed count.
    void answered(const boost::system::error_code &error) {
        if (error || response_.result_int() != 200) return fail();
        // The time runs from just before the write to the whole answer read; connecting is not in
        // it.
        answers_ms_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked_at_).count());
        if (response_.keep_alive()) return ask();
        boost::system::error_code ignored;
        socket_.close(ignored);
        // Bytes left from the old connection would otherwise be read as the start of the new one's
        // first answer.
        buffer_.clear();
        start(server_);
    }

    void fail() { ++failed_; }

    asio::ip::tcp::socket socket_;
    asio::ip::tcp::endpoint server_;
    const std::string &request_;
    const std::atomic<bool> &stop_;
    std::vector<double> &answers_ms_;
    size_t &failed_;
    boost::beast::flat_buffer buffer_;
    http::response<http::string_body> response_;
    Clock::time_point asked_at_;
};

// Sorts its own copy. The values must not be empty; of an even number it takes the upper middle
// one, so 1, 2, 3, 4 gives 3.
double median_of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Turn load(int port, const std::string &path, int connections, double seconds) {
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
    const asio::ip::tcp::endpoint server(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
    std::atomic<bool> stop{false};
    // One slot for each thread, sized before the threads start, so the references the clients hold
    // stay valid and no two threads write to the same slot.
    std::vector<std::vector<double>> answers(CLIENT_THREADS);
    std::vector<size_t> failed(CLIENT_THREADS, 0);
    std::vector<std::thread> threads;
    auto started = Clock::now();
    for (int t = 0; t < CLIENT_THREADS; ++t) {
        threads.emplace_back([&, t] {
            asio::io_context context;
            // Deals the connections out in turn: of 10, threads 0 and 1 get three each, threads 2
            // and 3 two each. A thread left without any returns from run() at once.
            for (int c = t; c < connections; c += CLIENT_THREADS)
                std::make_shared<Client>(context, request, stop, answers[t], failed[t])->start(server);
            context.run();
        });
    }
    std::this_thread::sleep_until(started + std::chrono::duration<double>(seconds));
    stop = true;
    for (auto &thread : threads) thread.join();
    // Taken after the joins, so the answers that came after the stop are divided by a time that
    // includes them.
    double took_s = std::chrono::duration<double>(Clock::now() - started).count();
    std::vector<double> all;
    Turn turn;
    for (int t = 0; t < CLIENT_THREADS; ++t) {
        all.insert(all.end(), answers[t].begin(), answers[t].end());
        turn.failed += failed[t];
    }
    // Must come before the next line, which moves the answers away.
    turn.per_second = all.size() / took_s;
    turn.median_ms = all.empty() ? 0 : median_of(std::move(all));
    return turn;
}


const std::vector<KnownOption> OPTIONS = {{"--connections", true}, {"--seconds", true}, {"--turns", true}};
const int MAX_CONNECTIONS = 10000;
const int MAX_TURNS = 1000;
const double MAX_SECONDS = 3600;

}  // namespace

int main(int argc, char **argv) {
    int connections = 100, turns = 3;
    double seconds = 3;
    CommandLine line;
    std::string error;
    if (!parse_command_line(argc - 1, argv + 1, OPTIONS, line, error) ||
        !option_int(line, "--connections", 1, MAX_CONNECTIONS, connections, error) ||
        !option_double(line, "--seconds", 0.01, MAX_SECONDS, "a time from 0.01 to 3600 s", seconds, error) ||
        !option_int(line, "--turns", 1, MAX_TURNS, turns, error) || !line.positional.empty() ||
        line.has("--help")) {
        if (!error.empty()) std::fprintf(stderr, "live_server_benchmark: %s\n", error.c_str());
        std::fprintf(stderr, "usage: live_server_benchmark [--connections N] [--seconds S] [--turns T]\n");
        // Only a plain request for help counts as success; a stray positional argument prints the
        // usage alone and returns 2.
        return error.empty() && line.has("--help") ? 0 : 2;
    }
    std::string profile = make_temporary_folder("live-server-benchmark");
    LivePanel panel;
    LiveServer server(panel);
    // Port 0 lets the system choose a free port, which server.port() gives to load().
    if (profile.empty() || !panel.open(default_module_path(), profile, error) ||
        !server.bind("127.0.0.1", 0, error)) {
        std::fprintf(stderr, "live_server_benchmark: %s\n", error.c_str());
        return 1;
    }
    std::thread serving([&server] { server.run(); });

    const char *const paths[] = {"/", "/state"};
    std::vector<double> rates[2], medians[2];
    size_t failed = 0;
    for (int turn = 0; turn < turns; ++turn) {
        // Both paths are loaded within each turn, so a slow drift of the machine falls on both
        // rates alike.
        for (int p = 0; p < 2; ++p) {
            Turn result = load(server.port(), paths[p], connections, seconds);
            rates[p].push_back(result.per_second);
            medians[p].push_back(result.median_ms);
            failed += result.failed;
            std::printf("turn %d  GET %-7s %9.0f requests/s  median %.3f ms  failed %zu\n", turn + 1, paths[p],
                        result.per_second, result.median_ms, result.failed);
        }
    }
    // The serving thread must have ended before its profile folder is removed and before the
    // server and panel are destroyed.
    server.stop();
    serving.join();
    remove_folder(profile);
    // Index 0 is the page and 1 is /state, as in paths. With turns of 900, 1000 and 400 requests/s
    // the result is 900, so one slow turn does not set it.
    double page = median_of(rates[0]), state = median_of(rates[1]);
    std::printf("%d keep-alive connections, median of %d turns of %.1f s:\n"
                "  GET /       %9.0f requests/s, median answer %.3f ms\n"
                "  GET /state  %9.0f requests/s, median answer %.3f ms\n"
                "  /state against the page: %.2fx\n",
                connections, turns, seconds, page, median_of(medians[0]), state,
                median_of(medians[1]), state / page);
    // A single failed request makes the exit status 1, though the figures are still printed.
    return failed == 0 ? 0 : 1;
}
