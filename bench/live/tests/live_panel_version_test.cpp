// What raises the live panel's version, which the event stream sends the
// page: every change of what the page shows, a store not kept that changes
// nothing else included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

void press_store(LivePanel &panel) {
    panel.mouse(mouse_action(MouseKind::press, STORE_X, STORE_Y));
    panel.mouse(mouse_action(MouseKind::release, STORE_X, STORE_Y));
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
        panel.mouse(mouse_action(MouseKind::press, POWER_X, POWER_Y));
        panel.mouse(mouse_action(MouseKind::drag, POWER_X, POWER_Y));
        panel.mouse(mouse_action(MouseKind::drag, POWER_X, POWER_Y - POWER_TURN_PX));
        panel.mouse(mouse_action(MouseKind::release, POWER_X, POWER_Y - POWER_TURN_PX));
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

}  // namespace
