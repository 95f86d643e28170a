// The radio's built-in memories as the live page learns them from the radio
// itself: the same whatever file the profile holds, and learnt without a
// trace the page could show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_panel.h"
#include "bench/live/live_panel.h"

namespace {

// 121.00, 121.00, 121.62 and 125.22: what the radio holds until it reads a file.
const std::vector<unsigned> BUILT_IN = {0x2100, 0x2100, 0x2162, 0x2522};
constexpr int SELECTOR_X = 42, SELECTOR_Y = 134;
constexpr int SELECTOR_STEP_PX = 16;
constexpr unsigned MANUAL_FREQUENCY = 0x2150;  // slot 0, 121.50, until position 0 is left

class BuiltInMemoriesTest : public ::testing::Test {
protected:
    void SetUp() override { profile_ = make_temporary_folder("built-in-memories-test"); }
    void TearDown() override { remove_folder(profile_); }

    void write_memory_file(const std::vector<float> &slots) {
        std::filesystem::create_directories(profile_ + "/FSX Tavelo");
        std::ofstream(profile_ + "/FSX Tavelo/StoredFrequencies.bcd", std::ios::binary)
            .write(reinterpret_cast<const char *>(slots.data()), static_cast<std::streamsize>(slots.size() * 4));
    }

    std::string profile_;
};

TEST_F(BuiltInMemoriesTest, AreHeardFromTheRadioWithNoFile) {
    LivePanel panel;
    std::string error;
    ASSERT_TRUE(panel.open(default_module_path(), profile_, error)) << error;
    PanelSnapshot snapshot = panel.snapshot();
    EXPECT_EQ(snapshot.built_in_memories, BUILT_IN);
    EXPECT_TRUE(snapshot.memory_slots.empty());
    EXPECT_EQ(snapshot.profile_folder, profile_);
    EXPECT_FALSE(snapshot.profile_temporary);
}

// The radio reads the profile's file after the built-in memories are heard.
TEST_F(BuiltInMemoriesTest, AreTheRadiosOwnWhateverFileTheProfileHolds) {
    const std::vector<float> stored = {0x1800, 0x1805, 0x1810, 0x1815};
    write_memory_file(stored);
    LivePanel panel;
    std::string error;
    ASSERT_TRUE(panel.open(default_module_path(), profile_, error)) << error;
    PanelSnapshot snapshot = panel.snapshot();
    EXPECT_EQ(snapshot.built_in_memories, BUILT_IN);
    EXPECT_EQ(snapshot.memory_slots, stored);
    ASSERT_GE(snapshot.channel, 1);
    ASSERT_LE(snapshot.channel, 4);
    EXPECT_EQ(snapshot.com_code, static_cast<unsigned>(stored[snapshot.channel - 1]));
}

// The page's timeline holds the set-up's one tuning, and slot 0
// still holds 121.50: the selector never reached position 0.
TEST_F(BuiltInMemoriesTest, AreLearntWithoutATrace) {
    LivePanel panel;
    std::string error;
    ASSERT_TRUE(panel.open(default_module_path(), profile_, error)) << error;
    int tunings = 0;
    for (const TimelineRow &row : panel.snapshot().timeline)
        if (row.id == static_cast<ID32>(KEY_COM_RADIO_SET)) ++tunings;
    EXPECT_EQ(tunings, 1);

    panel.mouse({MouseAction::press, SELECTOR_X, SELECTOR_Y});
    panel.mouse({MouseAction::drag, SELECTOR_X, SELECTOR_Y});
    for (int step = 1; step <= 4; ++step)
        panel.mouse({MouseAction::drag, SELECTOR_X + step * SELECTOR_STEP_PX, SELECTOR_Y});
    panel.mouse({MouseAction::release, SELECTOR_X + 4 * SELECTOR_STEP_PX, SELECTOR_Y});
    EXPECT_EQ(panel.snapshot().com_code, MANUAL_FREQUENCY);
}

}  // namespace
