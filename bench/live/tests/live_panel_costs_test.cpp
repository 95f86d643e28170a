// What the live panel pays per change: the /state reply and the face PNG
// are built once for what the panel shows, and every request until the
// next change gets the same bytes.
#include <gtest/gtest.h>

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
        panel.mouse(mouse_action(MouseKind::press, POWER_X, POWER_Y));
        panel.mouse(mouse_action(MouseKind::drag, POWER_X, POWER_Y));
        panel.mouse(mouse_action(MouseKind::drag, POWER_X, POWER_Y - 11));
        panel.mouse(mouse_action(MouseKind::release, POWER_X, POWER_Y - 11));
        panel.cycle();
        EXPECT_NE(*panel.state_json(), before) << "switched on: a new state";
        uint64_t switched_on = 0;
        ASSERT_TRUE(panel.face_png(again, switched_on, error));
        EXPECT_GT(switched_on, face_version);
    }
    remove_folder(profile);
}

}  // namespace
