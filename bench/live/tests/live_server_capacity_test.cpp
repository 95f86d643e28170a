// The live server under more connections than it has workers: slow and
// half-open clients hold none, event streams past their cap are refused
// with 503, and every other request is still answered at once.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/live/tests/live_server_fixture.h"
#include "bench/live/tests/raw_connection.h"

namespace {

using Clock = std::chrono::steady_clock;
using LiveServerCapacity = LiveServerTest;

// More than the server's workers (MAX_EVENT_STREAMS + 8).
constexpr int SLOW_CLIENTS = 2 * (MAX_EVENT_STREAMS + 8);
constexpr int CONNECTIONS_PAST_THE_LIMIT = static_cast<int>(MAX_OPEN_CONNECTIONS) + 44;
constexpr int PROBES = 10;
constexpr std::chrono::milliseconds PROBE_LIMIT{500};
constexpr std::chrono::milliseconds REPLY_TIMEOUT{3000};
// A stream sends the version at least once a second.
constexpr std::chrono::milliseconds FIRST_EVENT_TIMEOUT{2500};
// A closed stream gives its place up by the next heartbeat.
constexpr std::chrono::milliseconds STREAM_FREED_TIMEOUT{3000};

std::string get_request(const char *path, int port) {
    return std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
}

// /state on a fresh connection each time, as a new page would ask: the
// longest answer, or REPLY_TIMEOUT when one fails.
std::chrono::milliseconds slowest_state_probe(int port) {
    std::chrono::milliseconds slowest{0};
    for (int i = 0; i < PROBES; ++i) {
        auto asked_at = Clock::now();
        RawConnection probe(port);
        probe.send(get_request("/state", port));
        bool answered = response_status(probe.receive(REPLY_TIMEOUT, "\"timeline\"")) == 200;
        auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked_at);
        slowest = std::max(slowest, answered ? took : REPLY_TIMEOUT);
    }
    return slowest;
}

TEST_F(LiveServerCapacity, SlowAndHalfOpenClientsHoldNoWorker) {
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < SLOW_CLIENTS; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server_.port()));
        ASSERT_TRUE(slow.back()->connected());
        if (i % 2) slow.back()->send("GET /state HTTP/1.1\r\nHost: 127.0.0.1:");  // half a request
    }
    EXPECT_LT(slowest_state_probe(server_.port()), PROBE_LIMIT);
}

// The connections past the limit close the ones nearest their time limit,
// the oldest idle ones, and the server still answers.
TEST_F(LiveServerCapacity, PastItsConnectionLimitTheOldestIdleConnectionsClose) {
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < CONNECTIONS_PAST_THE_LIMIT; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server_.port()));
        ASSERT_TRUE(idle.back()->connected());
    }
    EXPECT_LT(slowest_state_probe(server_.port()), PROBE_LIMIT);
    int oldest_closed = 0;
    const int past_the_limit = CONNECTIONS_PAST_THE_LIMIT - static_cast<int>(MAX_OPEN_CONNECTIONS);
    for (int i = 0; i < past_the_limit; ++i)
        if (idle[i]->closed_within(PROBE_LIMIT)) ++oldest_closed;
    EXPECT_EQ(oldest_closed, past_the_limit);
    EXPECT_FALSE(idle.back()->closed_within(std::chrono::milliseconds(100)));
}

TEST_F(LiveServerCapacity, StreamsPastTheCapGet503AndTheRestIsStillAnswered) {
    std::vector<std::unique_ptr<RawConnection>> streams;
    for (int i = 0; i < MAX_EVENT_STREAMS; ++i) {
        SCOPED_TRACE(i);
        streams.push_back(std::make_unique<RawConnection>(server_.port()));
        streams.back()->send(get_request("/events", server_.port()));
        std::string opened = streams.back()->receive(FIRST_EVENT_TIMEOUT, "data: ");
        ASSERT_EQ(response_status(opened), 200) << opened;
    }
    RawConnection refused(server_.port());
    refused.send(get_request("/events", server_.port()));
    std::string response = refused.receive(REPLY_TIMEOUT, "instead\n");
    EXPECT_EQ(response_status(response), 503) << response;
    EXPECT_NE(response.find("Retry-After: 10\r\n"), std::string::npos) << response;
    EXPECT_EQ(response_body(response), "the server keeps at most " + std::to_string(MAX_EVENT_STREAMS) +
                                           " event streams open; poll /state instead\n");
    EXPECT_LT(slowest_state_probe(server_.port()), PROBE_LIMIT);
    post_ok("/variable", "name=airspeed&value=61");

    // A page that goes away gives its stream's place to the next.
    streams.pop_back();
    auto deadline = Clock::now() + STREAM_FREED_TIMEOUT;
    int status = 0;
    while (status != 200 && Clock::now() < deadline) {
        RawConnection next(server_.port());
        next.send(get_request("/events", server_.port()));
        status = response_status(next.receive(REPLY_TIMEOUT, "\r\n"));
    }
    EXPECT_EQ(status, 200);
}

// An idle stream gets its heartbeats and no more: a client that does not
// read is looked for only while a page waits for a stream's place, when the
// heartbeats carry a comment of 32 KB that fills such a client's window.
TEST_F(LiveServerCapacity, AnIdleStreamSendsNoPaddingUntilAPageIsRefusedAPlace) {
    std::vector<std::unique_ptr<RawConnection>> streams;
    streams.push_back(std::make_unique<RawConnection>(server_.port()));
    streams[0]->send(get_request("/events", server_.port()));
    std::string opened = streams[0]->receive(FIRST_EVENT_TIMEOUT, "}\n\n");  // the state
    ASSERT_EQ(response_status(opened), 200) << opened;
    ASSERT_NE(opened.find("data: {\"version\":"), std::string::npos) << opened;
    // What the stream sent besides the states of the versions that grew
    // since it opened (the first cycles change the panel).
    auto without_states = [](std::string text) {
        for (size_t at = text.find("data: {"); at != std::string::npos; at = text.find("data: {", at)) {
            size_t end = text.find("\n\n", at);
            text.erase(at, end == std::string::npos ? std::string::npos : end + 2 - at);
        }
        return text;
    };
    auto heartbeats = [](const std::string &text) {
        size_t count = 0;
        for (size_t at = text.find("data: "); at != std::string::npos; at = text.find("data: ", at + 1)) ++count;
        return count;
    };
    std::string idle;
    for (auto deadline = Clock::now() + 3 * FIRST_EVENT_TIMEOUT;
         heartbeats(without_states(idle)) < 2 && Clock::now() < deadline;)
        idle += streams[0]->receive(FIRST_EVENT_TIMEOUT, "\n\n");
    std::string beats = without_states(idle);
    EXPECT_EQ(heartbeats(beats), 2u) << idle;
    EXPECT_LT(beats.size(), 100u) << "bytes of two heartbeats: " << beats;

    while (streams.size() < MAX_EVENT_STREAMS) {
        streams.push_back(std::make_unique<RawConnection>(server_.port()));
        streams.back()->send(get_request("/events", server_.port()));
        ASSERT_EQ(response_status(streams.back()->receive(FIRST_EVENT_TIMEOUT, "data: ")), 200);
    }
    RawConnection refused(server_.port());
    refused.send(get_request("/events", server_.port()));
    ASSERT_EQ(response_status(refused.receive(REPLY_TIMEOUT, "instead\n")), 503);
    std::string probed;
    for (auto deadline = Clock::now() + 2 * FIRST_EVENT_TIMEOUT; probed.size() <= 32 * 1024 && Clock::now() < deadline;)
        probed += streams[0]->receive(FIRST_EVENT_TIMEOUT, std::string(64, ' '));
    EXPECT_GT(probed.size(), 32u * 1024) << "bytes after a page was refused a stream";
}

// A server whose event streams wait a minute on a client that takes
// nothing, so that one can be read late.
class LiveServerPatientStreams : public LiveServerTest {
protected:
    LiveServerPatientStreams() : LiveServerTest(ServerTimeouts{.stream_write = std::chrono::seconds(60)}) {}
};

// The version of a state event that begins at `at` of `text`, or 0.
unsigned long state_version_at(const std::string &text, size_t at) {
    const std::string start = "data: {\"version\":";
    return text.compare(at, start.size(), start) == 0 ? std::stoul(text.substr(at + start.size())) : 0;
}

// A client that reads its stream late gets the newest state then: a
// heartbeat that comes while a state waits for the client does not take
// its place.
TEST_F(LiveServerPatientStreams, AStreamReadLateGetsTheNewestStateNotAHeartbeatInItsPlace) {
    RawConnection late(server_.port());
    late.set_receive_buffer(2048);  // takes a state or two unread
    ASSERT_TRUE(late.send(get_request("/events", server_.port())));
    RawConnection reading(server_.port());
    ASSERT_TRUE(reading.send(get_request("/events", server_.port())));
    post_ok("/ramp", "rate=40");  // a new state every cycle
    std::string ramping = wait_for_state("\"ramp\":40,");
    for (int cycle = 0; cycle < 20; ++cycle) ramping = wait_for_change_after(ramping);
    post_ok("/ramp", "rate=0");
    // The panel settles: a heartbeat that repeats the newest state's
    // version, which the late stream was given too.
    std::string read;
    unsigned long newest = 0;
    bool settled = false;
    for (auto deadline = Clock::now() + 4 * FIRST_EVENT_TIMEOUT; !settled && Clock::now() < deadline;) {
        read += reading.receive(FIRST_EVENT_TIMEOUT, "\n\n");
        newest = 0;
        for (size_t at = read.find("data: "); at != std::string::npos; at = read.find("data: ", at + 1)) {
            const std::string beat = "data: " + std::to_string(newest) + "\n\n";
            if (unsigned long version = state_version_at(read, at)) newest = version;
            else settled = read.compare(at, beat.size(), beat) == 0;
        }
    }
    ASSERT_TRUE(settled) << "no heartbeat after the ramp's last state, " << newest;
    std::string newest_state = "data: {\"version\":" + std::to_string(newest) + ",";
    std::string late_read = late.receive(2 * FIRST_EVENT_TIMEOUT, newest_state);
    EXPECT_NE(late_read.find(newest_state), std::string::npos)
        << late_read.size() << " bytes read late, without the state of version " << newest;
}

}  // namespace
