// What raises the live panel's version, which the event stream sends the
// page: every change of what the page shows, a store not kept that changes
// nothing else included.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/bench_panel.h"
#include "bench/live/live_panel.h"

namespace {

constexpr int POWER_X = 57, POWER_Y = 27, POWER_TURN_PX = 11;
constexpr int STORE_X = 125, STORE_Y = 27;

// Cycles until 40 cycles in a row change nothing the page shows.
bool settle(LivePanel &panel) {
    uint64_t version = panel.version();
    int quiet = 0;
    for (int cycles = 0; cycles < 2000 && quiet < 40; ++cycles) {
        panel.cycle();
        quiet = panel.version() == version ? quiet + 1 : 0;
        version = panel.version();
    }
    return quiet == 40;
}

// A drag up the power knob of a fresh panel: the first drag anchors the knob, the next steps it on.
void switch_on(LivePanel &panel) {
    panel.mouse(MouseRequest{MouseKind::press, POWER_X, POWER_Y});
    panel.mouse(MouseRequest{MouseKind::drag, POWER_X, POWER_Y});
    panel.mouse(MouseRequest{MouseKind::drag, POWER_X, POWER_Y - POWER_TURN_PX});
    panel.mouse(MouseRequest{MouseKind::release, POWER_X, POWER_Y - POWER_TURN_PX});
}

void press_store(LivePanel &panel) {
    panel.mouse(MouseRequest{MouseKind::press, STORE_X, STORE_Y});
    panel.mouse(MouseRequest{MouseKind::release, STORE_X, STORE_Y});
}

// The radio's first store lands and tunes it to 121.50 again; the second,
// the memory folder replaced by a file, is lost. It sends the same tuning,
// which counts on the same row, and the display stays: only the stores not
// kept change, and the version grows for them.
TEST(LivePanelVersion, AStoreNotKeptThatChangesNothingElseRaisesTheVersion) {
    std::string profile = make_temporary_folder("live-panel-version");
    ASSERT_FALSE(profile.empty());
    {
        LivePanel panel;
        std::string error;
        ASSERT_TRUE(panel.open(default_module_path(), profile, error)) << error;
        switch_on(panel);
        ASSERT_TRUE(settle(panel));
        press_store(panel);
        ASSERT_TRUE(settle(panel));
        ASSERT_EQ(panel.snapshot().lost_store_count, 0u);

        const std::string folder = profile + "/FSX Tavelo";
        std::filesystem::remove_all(folder);
        std::ofstream(folder) << "not a folder";
        ASSERT_TRUE(settle(panel));
        PanelSnapshot before = panel.snapshot();
        press_store(panel);
        PanelSnapshot after = panel.snapshot();
        ASSERT_EQ(after.lost_store_count, 1u);
        ASSERT_EQ(after.timeline.front().number, before.timeline.front().number) << "no new row";
        ASSERT_EQ(after.timeline.front().id, static_cast<ID32>(KEY_COM_RADIO_SET));
        ASSERT_EQ(after.timeline.front().repeats, before.timeline.front().repeats + 1);
        ASSERT_EQ(after.display_text, before.display_text);
        EXPECT_GT(after.version, before.version);
    }
    remove_folder(profile);
}

// The /state reply without what moves with no new version: the versions
// themselves and the repeat counts on the rows (the reply is built again
// for those).
nlohmann::json shown_without_versions(LivePanel &panel) {
    nlohmann::json state = nlohmann::json::parse(*panel.state_json());
    state.erase("version");
    state.erase("face_version");
    for (auto &row : state.at("timeline")) {
        row.erase("repeats");
        row.erase("last_ms");
    }
    return state;
}

// Whatever the page shows changes across a cycle or an action, the version
// grows with it: the change signature and the reply come from one walk.
// Each step is an action of the page, then cycles with the state compared
// before and after each.
TEST(LivePanelVersion, EveryChangeTheStateShowsRaisesTheVersion) {
    std::string profile = make_temporary_folder("live-panel-version");
    ASSERT_FALSE(profile.empty());
    {
        LivePanel panel;
        std::string error;
        ASSERT_TRUE(panel.open(default_module_path(), profile, error)) << error;
        const std::function<void()> STEPS[] = {
            [&] { switch_on(panel); },
            [&] { panel.set_variable(SetVariable{AIRSPEED, 120}); },
            [&] { panel.set_variable(SetVariable{G_FORCE, 748.8}); },
            [&] { panel.set_ramp(-20); },
            [&] { press_store(panel); },
            [&] { panel.set_ramp(0); },
            [&] { panel.set_variable(SetVariable{FLAPS_HANDLE_POS, 4500}); },
        };
        int changes = 0;
        for (const auto &step : STEPS) {
            for (int cycle = 0; cycle <= 60; ++cycle) {
                nlohmann::json before = shown_without_versions(panel);
                uint64_t version = panel.version();
                if (cycle == 0) step();
                else panel.cycle();
                bool changed = shown_without_versions(panel) != before;
                changes += changed;
                if (changed) ASSERT_GT(panel.version(), version) << "step's cycle " << cycle;
            }
        }
        EXPECT_GT(changes, 20) << "the steps change what the page shows";
    }
    remove_folder(profile);
}

}  // namespace
