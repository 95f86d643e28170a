// What the live panel pays per change: the /state reply and the face PNG
// are built once for what the panel shows, and every request until the
// next change gets the same bytes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bench/bench_panel.h"
#include "bench/live/live_panel.h"

namespace {

constexpr int POWER_X = 57, POWER_Y = 27;

TEST(LivePanelCosts, TheStateAndTheFaceAreBuiltOncePerChange) {
    std::string profile = make_temporary_folder("live-panel-costs");
    ASSERT_FALSE(profile.empty());
    {
        LivePanel panel;
        std::string error;
        ASSERT_TRUE(panel.open(default_module_path(), profile, error)) << error;
        const std::string *state = panel.state_json().get();
        const char *bytes = state->data();
        EXPECT_EQ(panel.state_json()->data(), bytes) << "no change: the same bytes";
        std::shared_ptr<const std::string> face;
        uint64_t face_version = 0;
        ASSERT_TRUE(panel.face_png(face, face_version, error)) << error;
        const char *face_bytes = face->data();
        std::shared_ptr<const std::string> again;
        ASSERT_TRUE(panel.face_png(again, face_version, error));
        EXPECT_EQ(again->data(), face_bytes);

        std::string before = *panel.state_json();
        panel.mouse(MouseRequest{MouseKind::press, POWER_X, POWER_Y});
        panel.mouse(MouseRequest{MouseKind::drag, POWER_X, POWER_Y});
        panel.mouse(MouseRequest{MouseKind::drag, POWER_X, POWER_Y - 11});
        panel.mouse(MouseRequest{MouseKind::release, POWER_X, POWER_Y - 11});
        panel.cycle();
        EXPECT_NE(*panel.state_json(), before) << "switched on: a new state";
        uint64_t switched_on = 0;
        ASSERT_TRUE(panel.face_png(again, switched_on, error));
        EXPECT_GT(switched_on, face_version);
    }
    remove_folder(profile);
}

// The repeat count of the radio's KEY_SPOILERS_SET row in a /state reply,
// with the reply's version: the radio sends it with 16383 on every cycle,
// and a repeat of the same value counts on its row.
struct SpoilersRow {
    uint64_t version = 0;
    uint64_t repeats = 0;
};

SpoilersRow spoilers_row(const std::string &state) {
    nlohmann::json json = nlohmann::json::parse(state);
    SpoilersRow row{json.at("version").get<uint64_t>(), 0};
    for (const auto &entry : json.at("timeline"))
        if (entry.at("gauge") == "Com_AR3201" && entry.at("name") == "KEY_SPOILERS_SET")
            row.repeats = entry.at("repeats").get<uint64_t>();
    return row;
}

// The page reads each row's repeat count from /state while the version
// stays: a cycle that only repeats an event gives new bytes all the same.
TEST(LivePanelCosts, TheStateShowsEachCyclesRepeatCountWithoutANewVersion) {
    std::string profile = make_temporary_folder("live-panel-costs");
    ASSERT_FALSE(profile.empty());
    {
        LivePanel panel;
        std::string error;
        ASSERT_TRUE(panel.open(default_module_path(), profile, error)) << error;
        // The first cycles set the gauges up; then a cycle changes nothing shown.
        uint64_t version = 0;
        for (int cycles = 0; cycles < 100 && panel.version() != version; ++cycles) {
            version = panel.version();
            panel.cycle();
        }
        ASSERT_EQ(panel.version(), version) << "the panel never settled";
        SpoilersRow before = spoilers_row(*panel.state_json());
        ASSERT_GT(before.repeats, 0u) << *panel.state_json();
        panel.cycle();
        panel.cycle();
        SpoilersRow after = spoilers_row(*panel.state_json());
        EXPECT_EQ(after.version, before.version);
        EXPECT_EQ(after.repeats, before.repeats + 2);
    }
    remove_folder(profile);
}

}  // namespace
