// The live server over HTTP, on a free loopback port, with the module on a
// substitute host and a temporary profile: what it serves, what it refuses
// before the module sees it, and what the page's requests do.
#include <httplib.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <mutex>
#include <thread>

#include "bench/bench_panel.h"
#include "bench/live/live_panel.h"
#include "bench/live/live_server.h"
#include "bench/memory_file.h"
#include "bench/live/tests/live_server_fixture.h"

namespace {

TEST_F(LiveServerTest, ServesItsOwnFilesAndNothingElse) {
    const struct {
        const char *path;
        int status;
        const char *content_type;
    } cases[] = {
        {"/", 200, "text/html; charset=utf-8"},
        {"/panel.js", 200, "text/javascript; charset=utf-8"},
        {"/panel.css", 200, "text/css; charset=utf-8"},
        {"/state", 200, "application/json"},
        {"/face.png", 200, "image/png"},
        {"/index.html", 200, "text/html; charset=utf-8"},
        {"/favicon.svg", 200, "image/svg+xml"},
        {"/page/panel.js", 404, "text/plain; charset=utf-8"},
        {"/../../CMakeLists.txt", 404, "text/plain; charset=utf-8"},
        {"/etc/passwd", 404, "text/plain; charset=utf-8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        auto result = client_->Get(c.path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->get_header_value("Content-Type"), c.content_type);
        if (c.status == 404) EXPECT_EQ(result->body, "no such page\n");
    }
}

TEST_F(LiveServerTest, RefusesWrongMethodsNamingTheRightOne) {
    auto posted = post("/state", "");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 405);
    EXPECT_EQ(posted->get_header_value("Allow"), "GET");
    EXPECT_EQ(posted->body, "use GET for /state\n");

    auto got = client_->Get("/mouse");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 405);
    EXPECT_EQ(got->get_header_value("Allow"), "POST");
}

TEST_F(LiveServerTest, ASecondServerCannotTakeAPortInUse) {
    LiveServer second(panel_);
    std::string error;
    EXPECT_FALSE(second.bind("127.0.0.1", server_.port(), error));
    EXPECT_EQ(error, "cannot listen on 127.0.0.1:" + std::to_string(server_.port()) + ": Address already in use");
}

// A Ctrl-C that comes while the server is still starting must not be lost.
TEST_F(LiveServerTest, AStopBeforeRunMakesRunReturnAtOnce) {
    LiveServer second(panel_);
    std::string error;
    ASSERT_TRUE(second.bind("127.0.0.1", 0, error)) << error;
    second.stop();
    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(second.run());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST_F(LiveServerTest, DrawsTheFaceAtThreeTimesItsSize) {
    auto result = client_->Get("/face.png");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    const std::string &png = result->body;
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    auto big_endian = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(big_endian(16), 525);  // IHDR width
    EXPECT_EQ(big_endian(20), 525);  // IHDR height
}

// Each refused drag, had it reached the power knob, would turn the radio on:
// the press and first drag set the knob's anchor at y 27, and each refused
// drag is more than 10 pixels above it.
TEST_F(LiveServerTest, RefusesBadRequestsBeforeTheModuleSeesThem) {
    post_ok("/mouse", mouse_body("press", POWER_KNOB_X, POWER_KNOB_Y));
    post_ok("/mouse", mouse_body("drag", POWER_KNOB_X, POWER_KNOB_Y));
    const struct {
        const char *path;
        std::string body;
        int status;
        const char *reason;
    } cases[] = {
        {"/mouse", "action=drag&x=57&y=abc", 400, "y is not a whole number\n"},
        {"/mouse", "action=drag&x=57&y=5.5", 400, "y is not a whole number\n"},
        {"/mouse", "action=drag&x=57&y=-5", 400, "y is off the face\n"},
        {"/mouse", "action=drag&x=175&y=5", 400, "x is off the face\n"},
        {"/mouse", "action=drag&x=57&y=5&button=1", 400, "unexpected field 'button'\n"},
        {"/mouse", "action=drag&x=57&y=5&y=5", 400, "field 'y' given twice\n"},
        {"/mouse", "action=wiggle&x=57&y=5", 400, "unknown mouse action 'wiggle'\n"},
        {"/mouse", "action=drag&x=57&y=5&pad=" + std::string(MAX_BODY_BYTES, 'x'), 413, "request body too large\n"},
        {"/variable", "name=altitude&value=5", 400, "unknown variable 'altitude'\n"},
        {"/variable", "name=airspeed&value=1e9", 400, "value is not a decimal number\n"},
        {"/reload", "channel=3", 400, "unexpected field 'channel'\n"},
        {"/store", "", 404, "no such page\n"},
    };
    for (const auto &c : cases) expect_refused(c.path, c.body, c.status, c.reason);
    expect_refused_from_elsewhere("/mouse", "action=drag&x=57&y=5");
    post_ok("/mouse", mouse_body("release", POWER_KNOB_X, POWER_KNOB_Y));

    // The power in the state is the indicator's, which moves only on an
    // update cycle: change a variable and wait for a cycle to show it, so
    // the state read is one from after every refused drag.
    std::string before = state();
    post_ok("/variable", "name=g_force&value=625");
    std::string now = wait_for_change_after(before);
    EXPECT_NE(now.find("\"power\":0"), std::string::npos) << now;
    EXPECT_NE(now.find("\"display\":\"\""), std::string::npos) << now;
    EXPECT_NE(now.find("\"variables\":[{\"name\":\"airspeed\",\"id\":61,\"label\":\"Airspeed (AIRSPEED, "
                       "knots)\",\"min\":0,\"max\":300,\"step\":1,\"unit\":\"kt\",\"per_unit\":1,\"value\":60}"),
              std::string::npos)
        << now;
    EXPECT_EQ(now.find("KEY_COM_RADIO_WHOLE"), std::string::npos) << now;
}

TEST_F(LiveServerTest, PowerDragAndStoreWriteTheMemoryFile) {
    turn_power_up();
    wait_for_state("\"power\":1");
    std::string before = state();
    size_t channel_at = before.find("\"channel\":");
    ASSERT_NE(channel_at, std::string::npos);
    int channel = before[channel_at + 10] - '0';
    ASSERT_GE(channel, 1);  // the radio starts on a memory channel
    ASSERT_LE(channel, 4);

    post_ok("/mouse", mouse_body("press", STORE_BUTTON_X, STORE_BUTTON_Y));
    post_ok("/mouse", mouse_body("release", STORE_BUTTON_X, STORE_BUTTON_Y));

    // Store copies slot 0, still 121.50, into the selected channel.
    std::vector<unsigned char> bytes = read_memory_file(profile_ + "/FSX Tavelo/StoredFrequencies.bcd");
    ASSERT_EQ(bytes.size(), 16u);
    std::vector<float> slots = memory_slots(bytes);
    EXPECT_EQ(slots[channel - 1], 8528.0f);
    std::string after = wait_for_state("\"frequency\":\"121.50\",\"frequency_code\"");
    EXPECT_NE(after.find("\"name\":\"KEY_COM_RADIO_SET\",\"value\":8528"), std::string::npos) << after;
}

// A store that the memory file does not take shows in the state the page
// reads, with the kernel's reason.
TEST_F(LiveServerTest, AStoreNotKeptShowsInTheStateWithItsReason) {
    turn_power_up();
    wait_for_state("\"power\":1");
    const std::string folder = profile_ + "/FSX Tavelo";
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    post_ok("/mouse", mouse_body("press", STORE_BUTTON_X, STORE_BUTTON_Y));
    post_ok("/mouse", mouse_body("release", STORE_BUTTON_X, STORE_BUTTON_Y));
    std::string now = wait_for_state("\"not_kept_count\":1");
    EXPECT_NE(now.find(" not kept: cannot create " + folder +
                       "/StoredFrequencies.n00: Not a directory\"}]"),
              std::string::npos)
        << now;
    EXPECT_NE(now.find("\"not_kept\":[{\"ms\":"), std::string::npos) << now;
}

// What one event stream of the server has sent, read on a thread of its own
// until the test ends.
class StreamedStates {
public:
    explicit StreamedStates(int port)
        : reader_([this, port] {
              httplib::Client stream("127.0.0.1", port);
              stream.set_read_timeout(10, 0);
              stream.Get("/events", [this](const char *data, size_t length) {
                  std::lock_guard<std::mutex> guard(lock_);
                  received_.append(data, length);
                  return !done_;
              });
          }) {}
    ~StreamedStates() {
        done_ = true;  // the next event, a second away at most, ends the read
        reader_.join();
    }

    // Waits until the stream has sent a state that holds `text`; that
    // state's JSON, or "" when none came in time.
    std::string wait_for(const std::string &text) {
        auto deadline = std::chrono::steady_clock::now() + STATE_TIMEOUT;
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::string found = newest_with(text); !found.empty()) return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }

private:
    std::string newest_with(const std::string &text) {
        std::lock_guard<std::mutex> guard(lock_);
        const std::string state_start = "data: {";
        for (size_t at = received_.rfind(state_start); at != std::string::npos;
             at = at ? received_.rfind(state_start, at - 1) : std::string::npos) {
            size_t end = received_.find("\n\n", at);
            if (end == std::string::npos) continue;  // still coming
            std::string state = received_.substr(at + 6, end - at - 6);
            if (state.find(text) != std::string::npos) return state;
        }
        return "";
    }

    std::mutex lock_;
    std::string received_;
    std::atomic<bool> done_{false};
    std::thread reader_;
};

// A store not kept that repeats the radio's last tuning (the first store's,
// which landed) leaves the display as it was and adds no row: the page
// still learns of it, as the version grows and its stream sends the state.
TEST_F(LiveServerTest, AStoreNotKeptThatChangesNothingElseReachesThePagesStream) {
    turn_power_up();
    wait_for_state("\"power\":1");
    post_ok("/mouse", mouse_body("press", STORE_BUTTON_X, STORE_BUTTON_Y));
    post_ok("/mouse", mouse_body("release", STORE_BUTTON_X, STORE_BUTTON_Y));
    wait_for_state("\"name\":\"KEY_COM_RADIO_SET\",\"value\":8528");
    const std::string folder = profile_ + "/FSX Tavelo";
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    wait_for_state("\"channels\":[]");
    StreamedStates stream(server_.port());
    std::string opened = stream.wait_for("\"channels\":[]");
    ASSERT_NE(opened.find("\"not_kept_count\":0"), std::string::npos) << opened;
    post_ok("/mouse", mouse_body("press", STORE_BUTTON_X, STORE_BUTTON_Y));
    post_ok("/mouse", mouse_body("release", STORE_BUTTON_X, STORE_BUTTON_Y));
    std::string now = state();
    EXPECT_NE(now.find("\"not_kept_count\":1"), std::string::npos) << now;
    std::string streamed = stream.wait_for("\"not_kept_count\":1");
    EXPECT_GE(version_of(streamed), version_of(now)) << streamed;
}

// A FIFO that appears at the memory file's path under a running server is
// not waited on: the state keeps coming, with no file memories.
TEST_F(LiveServerTest, AFifoAtTheMemoryFileDoesNotHoldUpTheState) {
    const std::string file = profile_ + "/FSX Tavelo/StoredFrequencies.bcd";
    const float slots[4] = {0x1800, 0x1805, 0x1810, 0x1815};
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char *>(slots), sizeof slots);
    wait_for_state("\"channels\":[\"118.00\",\"118.05\",\"118.10\",\"118.15\"]");
    std::filesystem::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0666), 0);
    wait_for_state("\"channels\":[]");
    post_ok("/reload", "");  // the load refuses the FIFO at once
    EXPECT_FALSE(state().empty());
}

TEST_F(LiveServerTest, ReloadPlacesTheRadioAgainWithTheFilesMemories) {
    // 118.00, 118.05, 118.10 and 118.15.
    const float slots[4] = {0x1800, 0x1805, 0x1810, 0x1815};
    std::filesystem::create_directories(profile_ + "/FSX Tavelo");
    std::ofstream(profile_ + "/FSX Tavelo/StoredFrequencies.bcd", std::ios::binary)
        .write(reinterpret_cast<const char *>(slots), sizeof slots);

    post_ok("/reload", "");
    // Cycles before the reload show the file's memories too, as they read
    // the file; only a cycle after it shows the radio tuned to one of them,
    // on the channel whose memory it is.
    const char *recalled[] = {"118.00", "118.05", "118.10", "118.15"};
    auto tuned_to_the_shown_channels_memory = [&](const std::string &now) {
        size_t channel_at = now.find("\"channel\":");
        if (channel_at == std::string::npos) return false;
        int channel = now[channel_at + 10] - '0';
        return channel >= 1 && channel <= 4 &&
               now.find(std::string("\"frequency\":\"") + recalled[channel - 1] + "\",\"frequency_code\"") !=
                   std::string::npos;
    };
    std::string now = wait_until_state(tuned_to_the_shown_channels_memory,
                                       "a channel 1..4 and the frequency of its memory in the file");
    EXPECT_NE(now.find("\"channels\":[\"118.00\",\"118.05\",\"118.10\",\"118.15\"]"), std::string::npos)
        << now;
}

// The radio updates first, so each cycle the slat gauge reads the radio's
// 16383 and its own decision comes last: the slats retract while the
// speed rises past 78.294 kt and come out as soon as it stops rising.
TEST_F(LiveServerTest, ARampMovesTheSlatsThroughTheClosedLoop) {
    wait_for_state("\"handle\":16383,\"state\":\"deployed\"");
    post_ok("/variable", "name=airspeed&value=75");
    post_ok("/ramp", "rate=40");
    std::string climbing = wait_for_state("\"handle\":0,\"state\":\"retracted\",\"ramp\":40,");
    EXPECT_NE(climbing.find("\"position\":0,"), std::string::npos) << climbing;
    post_ok("/ramp", "rate=-40");
    std::string slowing = wait_for_state("\"handle\":16383,\"state\":\"deployed\",\"ramp\":-40,");
    EXPECT_NE(slowing.find("\"gauge\":\"Becs\",\"id\":66718,\"name\":\"KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE\""), std::string::npos)
        << slowing;
    // The ramp ends at the end of the airspeed's range.
    wait_for_state("\"ramp\":0,");
}

TEST_F(LiveServerTest, EventStreamSendsTheStateAndEndsWhenTheServerStops) {
    std::mutex lock;
    std::string received;
    auto received_now = [&] {
        std::lock_guard<std::mutex> guard(lock);
        return received;
    };
    std::thread reader([&] {
        httplib::Client stream("127.0.0.1", server_.port());
        stream.set_read_timeout(10, 0);
        stream.Get("/events", [&](const char *data, size_t length) {
            std::lock_guard<std::mutex> guard(lock);
            received.append(data, length);
            return true;
        });
    });
    auto deadline = std::chrono::steady_clock::now() + STATE_TIMEOUT;
    while (received_now().find("\n\n") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto stopped_at = std::chrono::steady_clock::now();
    server_.stop();
    serving_.join();
    reader.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, std::chrono::seconds(3));
    std::string stream = received_now();
    EXPECT_EQ(stream.rfind("data: {\"version\":", 0), 0u) << stream;
    EXPECT_NE(stream.find("}\n\n"), std::string::npos) << stream;
}

}  // namespace

// Record, Mark and Stop: the same checks as every post; Stop answers with
// the scenario as the download recorded.scenario, once.
TEST_F(LiveServerTest, RecordMarkAndStopGiveTheScenarioAsADownload) {
    const char *const NOT_RECORDING = "nothing is being recorded: press Record first\n";
    expect_refused("/recording/mark", "", 409, NOT_RECORDING);
    expect_refused("/recording/stop", "", 409, NOT_RECORDING);
    expect_refused("/recording/start", "name=x", 400, "unexpected field 'name'\n");
    expect_refused_from_elsewhere("/recording/start", "");
    EXPECT_NE(state().find("\"recording\":{\"active\":false,\"full\":false,\"marks\":0"), std::string::npos);

    post_ok("/recording/start", "");
    wait_for_state("\"recording\":{\"active\":true,\"full\":false,\"marks\":0");
    turn_power_up();
    post_ok("/recording/mark", "");
    wait_for_state("\"recording\":{\"active\":true,\"full\":false,\"marks\":1");
    auto stopped = post("/recording/stop", "");
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->status, 200);
    EXPECT_EQ(stopped->get_header_value("Content-Disposition"),
              "attachment; filename=\"recorded.scenario\"");
    EXPECT_EQ(stopped->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(stopped->body.rfind("# Recorded on the live page", 0), 0u) << stopped->body;
    for (const char *part : {"place Com_AR3201", "# power", "# mark 1", "# Stop"})
        EXPECT_NE(stopped->body.find(part), std::string::npos) << part << "\n" << stopped->body;
    expect_refused("/recording/stop", "", 409, NOT_RECORDING);
    EXPECT_NE(state().find("\"recording\":{\"active\":false,\"full\":false,\"marks\":1"), std::string::npos);
}
