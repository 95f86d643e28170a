// The radio's built-in memories as the live page learns them from the radio
// itself: the same whatever file the profile holds, learnt without a trace
// the page could show, and without leaving the radio aimed at the empty
// profile they were learnt in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_panel.h"
#include "bench/live/live_panel.h"
#include "kernel_control.h"

namespace {

// 121.00, 121.00, 121.62 and 125.22: what the radio holds until it reads a file.
const std::vector<unsigned> BUILT_IN = {0x2100, 0x2100, 0x2162, 0x2522};
constexpr int SELECTOR_X = 42, SELECTOR_Y = 134;
constexpr int SELECTOR_TURN_PX = 16;
constexpr unsigned MANUAL_FREQUENCY = 0x2150;  // slot 0, 121.50, until position 0 is left
constexpr int POWER_X = 57, POWER_Y = 27, POWER_TURN_PX = 11;
constexpr int STORE_X = 125, STORE_Y = 27;

// Every path the kernel opened while the log was in the table.
std::vector<std::string> opened_paths;
int logged_open(const char *path, int flags, mode_t mode) {
    opened_paths.push_back(path);
    return substitute_kernel_real_system_calls()->open(path, flags, mode);
}

// A folder below `base` whose path is `length` characters long.
std::string make_folder_of_length(const std::string &base, size_t length) {
    std::string folder = base;
    while (folder.size() < length) folder += "/" + std::string(std::min<size_t>(length - folder.size() - 1, 200), 'p');
    std::filesystem::create_directories(folder);
    return folder;
}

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

    panel.mouse(MouseRequest{MouseKind::press, SELECTOR_X, SELECTOR_Y});
    panel.mouse(MouseRequest{MouseKind::drag, SELECTOR_X, SELECTOR_Y});
    for (int step = 1; step <= 4; ++step)
        panel.mouse(MouseRequest{MouseKind::drag, SELECTOR_X + step * SELECTOR_TURN_PX, SELECTOR_Y});
    panel.mouse(MouseRequest{MouseKind::release, SELECTOR_X + 4 * SELECTOR_TURN_PX, SELECTOR_Y});
    EXPECT_EQ(panel.snapshot().com_code, MANUAL_FREQUENCY);
}

// The module once kept the path of the empty profile the memories were
// learnt in when the profile served was too long for it, and its stores
// went there. Now every memory file the radio opens is the served
// profile's, under a path that is short enough, and none under a longer
// one; the page tells why the store was not kept.
TEST_F(BuiltInMemoriesTest, LeaveTheRadioAimedAtTheServedProfileOnly) {
    struct Case {
        size_t profile_chars;
        const char *lost;  // what the page says of the store; null when kept
    };
    const Case CASES[] = {
        {216, nullptr},
        {217, "store to channel 1 not kept: the profile path is 217 characters; the radio keeps its "
              "memories only under a path of at most 216"},
    };
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.profile_chars);
        const std::string served = make_folder_of_length(profile_, c.profile_chars);
        ASSERT_EQ(served.size(), c.profile_chars);
        LivePanel panel;
        std::string error;
        ASSERT_TRUE(panel.open(default_module_path(), served, error)) << error;
        opened_paths.clear();
        substitute_kernel_system_calls_in_use()->open = logged_open;
        panel.mouse(MouseRequest{MouseKind::press, POWER_X, POWER_Y});
        panel.mouse(MouseRequest{MouseKind::drag, POWER_X, POWER_Y});
        panel.mouse(MouseRequest{MouseKind::drag, POWER_X, POWER_Y - POWER_TURN_PX});
        panel.mouse(MouseRequest{MouseKind::release, POWER_X, POWER_Y - POWER_TURN_PX});
        for (int step : {1, 1, 1, 1, -1}) {  // the selector down to 0, then up to channel 1
            const int to_x = SELECTOR_X + step * SELECTOR_TURN_PX;
            panel.mouse(MouseRequest{MouseKind::press, SELECTOR_X, SELECTOR_Y});
            panel.mouse(MouseRequest{MouseKind::drag, SELECTOR_X, SELECTOR_Y});
            panel.mouse(MouseRequest{MouseKind::drag, to_x, SELECTOR_Y});
            panel.mouse(MouseRequest{MouseKind::release, to_x, SELECTOR_Y});
        }
        panel.mouse(MouseRequest{MouseKind::press, STORE_X, STORE_Y});
        panel.mouse(MouseRequest{MouseKind::release, STORE_X, STORE_Y});
        *substitute_kernel_system_calls_in_use() = *substitute_kernel_real_system_calls();
        // The saves' temporary files; the page reads the memory file itself.
        std::vector<std::string> saved_to;
        for (const std::string &path : opened_paths) {
            EXPECT_EQ(path.rfind(served + "/", 0), 0u) << path << " lies outside the profile served";
            if (path.find("StoredFrequencies.n") != std::string::npos) saved_to.push_back(path);
        }
        PanelSnapshot snapshot = panel.snapshot();
        if (c.lost) {
            EXPECT_EQ(saved_to, std::vector<std::string>{}) << "the radio knows no memory file";
            ASSERT_EQ(snapshot.lost_stores.size(), 1u);
            EXPECT_EQ(snapshot.lost_stores[0].message, c.lost);
        } else {
            EXPECT_EQ(saved_to.size(), 1u) << "the store saves into the profile's memory folder";
            EXPECT_TRUE(snapshot.lost_stores.empty());
            EXPECT_EQ(snapshot.memory_slots.size(), 4u);
        }
    }
}

}  // namespace
