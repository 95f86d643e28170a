#include "bench/live/live_server.h"

#include <boost/asio/post.hpp>

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "bench/live/connection_cap.h"
#include "bench/live/event_heartbeat.h"
#include "bench/live/http_session.h"
#include "bench/live/live_panel.h"
#include "bench/live/request_dispatch.h"

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// An event stream gets the state each time the version grows, and at least
// this often the bare version (event_heartbeat.h), so that the page sees
// that the server is there.
constexpr std::chrono::milliseconds EVENT_HEARTBEAT{1000};
// A client that does not read its stream cannot be told from one that reads
// by what the system shows of the socket: a few bytes a second never fill
// its receive window, so nothing stays unsent. While a page is refused a
// stream for want of a place, and for STREAM_PROBE_TIME after, each
// heartbeat carries a comment of EVENT_PADDING_BYTES (which the page skips):
// a client that does not read fills its window in seconds, and its stream
// then closes (http_session.h). The page asks again 10 s after a refusal,
// which keeps the probe going while it waits.
constexpr size_t EVENT_PADDING_BYTES = 32 * 1024;
constexpr std::chrono::milliseconds STREAM_PROBE_TIME{15000};
constexpr int LISTEN_BACKLOG = 256;  // connections the system queues before they are accepted
// A newcomer's moment to send its request before it may be closed for room
// (connection_cap.h).
constexpr std::chrono::milliseconds NEWCOMER_GRACE{400};
constexpr std::chrono::milliseconds ACCEPT_RETRY{50};
// Once this many connections have been open, the memory a load freed is
// given back to the system when at most QUIET_CONNECTIONS besides the event
// streams are left: the allocator keeps it in pieces that later loads do not
// all fit into; returned, the process stays near its size at start.
constexpr size_t LOAD_CONNECTIONS = 64;
constexpr size_t QUIET_CONNECTIONS = 8;

// Accept errors after which the next accept may succeed: a client gone
// before it was taken, or descriptors or memory short for a while.
bool is_passing(const boost::system::error_code &error) {
    static const int passing[] = {ECONNABORTED, EPROTO, EPERM, EINTR, EMFILE, ENFILE, ENOBUFS, ENOMEM};
    return std::find(std::begin(passing), std::end(passing), error.value()) != std::end(passing);
}

}  // namespace

bool LiveServer::bind(const std::string &host, int port, std::string &error) {
    boost::system::error_code failure;
    tcp::resolver resolver(context_);
    auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service,
                                  failure);
    if (failure) {
        error = "cannot listen on " + host + ": " + failure.message();
        return false;
    }
    for (const auto &entry : found) loopback_only_ = loopback_only_ && entry.endpoint().address().is_loopback();
    for (auto entry = found.begin(); entry != found.end(); ++entry) {
        acceptor_.close(failure);
        // Address reuse lets the server start again at once after a stop;
        // without port sharing, a second server on a port in use fails.
        if (!acceptor_.open(entry->endpoint().protocol(), failure) &&
            !acceptor_.set_option(tcp::acceptor::reuse_address(true), failure) &&
            !acceptor_.bind(entry->endpoint(), failure) && !acceptor_.listen(LISTEN_BACKLOG, failure))
            break;
    }
    if (failure) {  // a resolve that succeeds gives at least one address
        bind_errno_ = failure.value();  // the acceptor's errors are the system's
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + failure.message();
        acceptor_.close(failure);
        return false;
    }
    port_ = acceptor_.local_endpoint().port();
    host_ = host;
    return true;
}

void LiveServer::stop_on_signals() {
    signals_.add(SIGINT);
    signals_.add(SIGTERM);
    signals_.add(SIGHUP);  // the terminal it runs in closed
    signals_.async_wait([this](const boost::system::error_code &cancelled, int) {
        if (!cancelled) stop();
    });
}

// After a stop, the shut-down it posted runs first, and run returns at once.
bool LiveServer::run() {
    accept_next();
    next_cycle_ = std::chrono::steady_clock::now();
    cycle_next();
    context_.run();
    return stopping_;  // the context runs out of work only after a stop, or when accepting failed
}

void LiveServer::stop() {
    stopping_ = true;
    asio::post(context_, [this] { shut_down(); });
}

void LiveServer::shut_down() {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    signals_.cancel(ignored);
    cycle_timer_.cancel();
    retry_timer_.cancel();
    auto open = sessions_;  // each close takes its session off the list
    for (auto &session : open) session->close();
    for (auto &close : at_stop_) close();
}

void LiveServer::accept_next() {
    acceptor_.async_accept([this](const boost::system::error_code &error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || stopping_) return;
        if (!error) {
            take(std::move(socket));
            return accept_next();
        }
        if (!is_passing(error)) return shut_down();  // and run returns false
        retry_timer_.expires_after(ACCEPT_RETRY);
        retry_timer_.async_wait([this](const boost::system::error_code &cancelled) {
            if (!cancelled) accept_next();
        });
    });
}

void LiveServer::take(tcp::socket socket) {
    boost::system::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    auto session = std::make_shared<HttpSession>(std::move(socket), *this);
    bool room = make_room_for(1);
    sessions_.push_back(session);
    most_open_since_trim_ = std::max(most_open_since_trim_, sessions_.size());
    if (room) return session->wait_for_request();
    session->write_reply(refusal(503, "the server holds too many connections, each with a request in hand"), true);
}

bool LiveServer::make_room_for(size_t newcomers) {
    auto now = std::chrono::steady_clock::now();
    // Newcomers are let in past the cap up to twice it; the update cycle
    // closes those past the cap once they may be closed.
    const ConnectionCap cap = {connection_cap_, 2 * connection_cap_, NEWCOMER_GRACE};
    while (sessions_.size() + newcomers > connection_cap_) {
        std::vector<HeldConnection> held;
        for (auto &session : sessions_) held.push_back(session->held());
        Room room = make_room(held, cap, now);
        if (room.verdict != RoomVerdict::close_one) return room.verdict == RoomVerdict::let_in;
        sessions_[room.index]->close();
    }
    return true;
}

void LiveServer::session_closed(const HttpSession &session) {
    if (session.is_event_stream()) --open_streams_;
    auto found = std::find_if(sessions_.begin(), sessions_.end(),
                              [&](const auto &open) { return open.get() == &session; });
    if (found != sessions_.end()) sessions_.erase(found);
    if (most_open_since_trim_ < LOAD_CONNECTIONS || sessions_.size() > open_streams_ + QUIET_CONNECTIONS) return;
    malloc_trim(0);
    most_open_since_trim_ = sessions_.size();
}

HttpReply LiveServer::answer(const HttpRequest &request) {
    ServedAt served{host_, port_, open_streams_ < static_cast<size_t>(MAX_EVENT_STREAMS)};
    HttpReply reply = dispatch_request(request, served, panel_);
    if (reply.event_stream) ++open_streams_;
    if (reply.stream_refused) probe_streams_until_ = std::chrono::steady_clock::now() + STREAM_PROBE_TIME;
    return reply;
}

// A grown version sends the streams the state itself, so that a page has it
// without asking; a heartbeat, with nothing new, the bare version.
void LiveServer::send_events(bool grown, bool heartbeat) {
    static const std::string padding = ":" + std::string(EVENT_PADDING_BYTES, ' ') + "\n\n";
    std::string data = grown ? state_event(panel_) : version_event(version_sent_);
    bool probe = heartbeat && std::chrono::steady_clock::now() < probe_streams_until_;
    auto event = std::make_shared<const std::string>(probe ? data + padding : data);
    // A session only starts its write here, so none closes while the list is walked.
    for (auto &session : sessions_) session->send_event(event, !grown);
}

// The panel's update cycle at its rate, from one fixed start, so that a
// late cycle does not delay the ones after it.
void LiveServer::cycle_next() {
    next_cycle_ += panel_.cycle_period();
    cycle_timer_.expires_at(next_cycle_);
    cycle_timer_.async_wait([this](const boost::system::error_code &cancelled) {
        if (cancelled || stopping_) return;
        panel_.cycle();
        make_room_for(0);  // those let in past the cap
        bool heartbeat = heartbeat_due(next_cycle_, panel_.cycle_period(), last_event_, EVENT_HEARTBEAT);
        bool grown = panel_.version() != version_sent_;
        if (heartbeat || grown) {
            last_event_ = next_cycle_;
            version_sent_ = panel_.version();
            if (open_streams_ > 0) send_events(grown, heartbeat);
        }
        cycle_next();
    });
}
