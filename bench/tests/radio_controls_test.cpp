// The radio's controls by name and by point, on the placed gauge's areas.
#include "bench/radio_controls.h"
#include "bench/tests/bench_panel_fixture.h"

namespace {

// Adds nothing to the shared fixture; it gives these tests their own suite name.
class RadioControlsTest : public BenchPanelTest {};

TEST_F(RadioControlsTest, EachControlsPointIsThatControlsAndTheBareFaceIsNone) {
    GaugeInstance *radio = place_or_set_up(panel, RADIO_GAUGE_NAME);
    ASSERT_NE(radio, nullptr);
    for (const char *control : {"outer", "inner", "selector", "store", "power"}) {
        SCOPED_TRACE(control);
        // The name goes to a point and the point back to a name, so the two lookups must agree on
        // the control's area without the test holding coordinates.
        int x = 0, y = 0;
        ASSERT_TRUE(radio_control_point(panel.host, *radio, control, x, y));
        EXPECT_EQ(radio_control_at(panel.host, *radio, x, y), control);
    }
    EXPECT_EQ(radio_control_at(panel.host, *radio, 2, 2), "") << "the face's corner";
    EXPECT_EQ(radio_control_at(panel.host, *radio, 500, 500), "") << "off the face";
    int x = 0, y = 0;
    // An unknown name is reported by the return value.
    EXPECT_FALSE(radio_control_point(panel.host, *radio, "volume", x, y));
}

}  // namespace
