// The live server over HTTP, on a free loopback port, with the module on a
// substitute host and a temporary profile, and the requests the page makes.
#pragma once

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_panel.h"
#include "bench/live/live_panel.h"
#include "bench/live/live_server.h"
#include "bench/live/request_dispatch.h"

constexpr std::chrono::seconds STATE_TIMEOUT{5};

// Points inside the radio's controls, clear of the areas nested in them.
constexpr int POWER_KNOB_X = 57, POWER_KNOB_Y = 27;
constexpr int STORE_BUTTON_X = 125, STORE_BUTTON_Y = 27;

inline std::string mouse_body(const char *action, int x, int y) {
    return std::string("action=") + action + "&x=" + std::to_string(x) + "&y=" + std::to_string(y);
}

class LiveServerTest : public ::testing::Test {
protected:
    explicit LiveServerTest(const ServerTimeouts &timeouts = {}) : server_(panel_, timeouts) {}

    void SetUp() override {
        profile_ = make_temporary_folder("live_server_test");
        ASSERT_FALSE(profile_.empty());
        std::string error;
        ASSERT_TRUE(panel_.open(default_module_path(), profile_, error)) << error;
        ASSERT_TRUE(server_.bind("127.0.0.1", 0, error)) << error;
        serving_ = std::thread([this] { server_.run(); });
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_.port());
        client_->set_read_timeout(5, 0);
    }

    void TearDown() override {
        server_.stop();
        if (serving_.joinable()) serving_.join();
        std::filesystem::remove_all(profile_);
    }

    httplib::Result post(const char *path, const std::string &body) {
        return client_->Post(path, body, "application/x-www-form-urlencoded");
    }

    // A post that must be refused with `status` and `reason`.
    void expect_refused(const char *path, const std::string &body, int status, const std::string &reason) {
        SCOPED_TRACE(std::string(path) + " " + body);
        auto result = post(path, body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status);
        EXPECT_EQ(result->body, reason);
    }

    // A post as another site's page makes it: refused as not from the page.
    void expect_refused_from_elsewhere(const char *path, const std::string &body) {
        httplib::Headers foreign = {{"Origin", "http://example.com"}};
        auto result = client_->Post(path, foreign, body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 403);
        EXPECT_EQ(result->body, "posts come only from the page this server serves\n");
    }

    void post_ok(const char *path, const std::string &body) {
        auto result = post(path, body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 204) << path << " " << body << ": " << result->body;
    }

    std::string state() {
        auto result = client_->Get("/state");
        return result && result->status == 200 ? result->body : std::string();
    }

    // Waits until `holds` is true of the state; the state then, or "" on
    // timeout.
    template <typename Holds>
    std::string wait_until_state(Holds holds, const std::string &what) {
        auto deadline = std::chrono::steady_clock::now() + STATE_TIMEOUT;
        while (std::chrono::steady_clock::now() < deadline) {
            std::string now = state();
            if (holds(now)) return now;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the state never held " << what << "; last: " << state();
        return "";
    }

    // Waits until the state holds `part`; the state then, or "" on timeout.
    std::string wait_for_state(const std::string &part) {
        return wait_until_state([&](const std::string &now) { return now.find(part) != std::string::npos; },
                                part);
    }

    // The state's version; 0 when there is no state.
    unsigned long version_of(const std::string &json) {
        return json.rfind("{\"version\":", 0) == 0 ? std::stoul(json.substr(11)) : 0;
    }

    // Waits until an update cycle has shown a change made after `json`.
    std::string wait_for_change_after(const std::string &json) {
        unsigned long seen = version_of(json);
        auto deadline = std::chrono::steady_clock::now() + STATE_TIMEOUT;
        while (std::chrono::steady_clock::now() < deadline) {
            std::string now = state();
            if (version_of(now) > seen) return now;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the version never grew past " << seen;
        return "";
    }

    void turn_power_up() {
        post_ok("/mouse", mouse_body("press", POWER_KNOB_X, POWER_KNOB_Y));
        post_ok("/mouse", mouse_body("drag", POWER_KNOB_X, POWER_KNOB_Y));
        post_ok("/mouse", mouse_body("drag", POWER_KNOB_X, POWER_KNOB_Y - 11));
        post_ok("/mouse", mouse_body("release", POWER_KNOB_X, POWER_KNOB_Y - 11));
    }

    std::string profile_;
    LivePanel panel_;
    LiveServer server_;
    std::thread serving_;
    std::unique_ptr<httplib::Client> client_;
};
