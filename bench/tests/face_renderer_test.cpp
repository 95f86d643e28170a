// The face renderer on a few radio states: where the selector pointer's tip
// lands, the blank display of a radio that is off, and the scale.
#include "bench/display_font.h"
#include "bench/face_renderer.h"
#include "bench/radio_controls.h"
#include "bench/tests/bench_panel_fixture.h"
#include "bench/tests/png_picture.h"
#include "kernel_control.h"

namespace {

// Works a placed radio with the mouse, renders its face to a PNG in memory and checks the decoded
// pixels against the gauge's own bitmaps or against limits on colour and size. turn is the base of
// the mouse work, and select_channel is built on it. render runs an update cycle before it draws,
// so the picture shows what the last mouse action did. Tests that need the frequency text first
// turn the power on, then move the substitute kernel's tick past the display test and run a cycle.
const int SELECTOR_TURN_PX = 16;
const int POWER_TURN_PX = 11;
// The loops below take x from 30 to 144 and y from 70 to 95, the far edges left out.
const PIXBOX DISPLAY_BOX = {30, 70, 115, 26};

class FaceRendererTest : public BenchPanelTest {
protected:
    // The base class has to come first, since it sets up the panel the radio is placed in.
    void SetUp() override {
        BenchPanelTest::SetUp();
        radio = place_or_set_up(panel, RADIO_GAUGE_NAME);
        ASSERT_NE(radio, nullptr);
    }

    // A press on the control, `steps` drag events `dx`, `dy` apart after the
    // one that takes hold, and a release.
    void turn(const char *control, int dx, int dy, int steps) {
        // radio_control_point fills x and y, and each drag then moves them on, so the release
        // happens where the last drag ended. With 0 steps the control is taken hold of and let go
        // without moving.
        int x = 0, y = 0;
        ASSERT_TRUE(radio_control_point(panel.host, *radio, control, x, y)) << control;
        panel.host.mouse_press(*radio, x, y);
        panel.host.mouse_drag(*radio, x, y);
        for (int i = 0; i < steps; ++i) panel.host.mouse_drag(*radio, x += dx, y += dy);
        panel.host.mouse_release(*radio, x, y);
    }

    // Each drag step is one channel, so channel 3 is three drags of 16 px to the left. Going to 0
    // first makes the result independent of the channel set before.
    void select_channel(int channel) {
        turn("selector", SELECTOR_TURN_PX, 0, 4);  // down to 0 from anywhere
        turn("selector", -SELECTOR_TURN_PX, 0, channel);
    }

    Picture render(int scale = 1) {
        panel.host.cycle(*radio);
        std::vector<unsigned char> png;
        std::string error;
        EXPECT_TRUE(render_gauge_png(*radio, scale, png, error)) << error;
        return decode_png(png);
    }

    const Bitmap &bitmap_of(size_t element) { return radio->elements.at(element).bitmaps.at(0); }

    GaugeInstance *radio = nullptr;
};

TEST_F(FaceRendererTest, PictureHasTheFaceSizeTimesTheScale) {
    static const int SCALES[] = {1, 3};
    for (int scale : SCALES) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Picture picture = render(scale);
        EXPECT_EQ(picture.width, FACE_PX * scale);
        EXPECT_EQ(picture.height, FACE_PX * scale);
    }
}

TEST_F(FaceRendererTest, ScaledPictureRepeatsEachFacePixel) {
    Picture plain = render(1), scaled = render(3);
    const Bitmap &face = bitmap_of(0);
    for (int y : {5, 60, 170})
        for (int x : {5, 90, 170}) {
            SCOPED_TRACE("face pixel " + std::to_string(x) + "," + std::to_string(y));
            // The sample points must lie where only the background is drawn, as they have to equal
            // its bitmap exactly. At scale 3, face pixel 5,60 then covers x 15 to 17 and y 180 to
            // 182.
            ASSERT_TRUE(plain.at(x, y).near(rgb_of(face.at(x, y)), 0));
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx)
                    EXPECT_TRUE(scaled.at(3 * x + dx, 3 * y + dy).near(plain.at(x, y), 0));
        }
}

TEST_F(FaceRendererTest, PointerTipFollowsTheChannel) {
    const ElementState &pointer = radio->elements.at(5);
    // The pointer is found by its fixed index, so its type is checked before its bitmap is used.
    ASSERT_EQ(pointer.element->element_type, unsigned(ELEMENT_TYPE_NEEDLE));
    // The tip's colour is read from the bitmap itself, so new artwork needs no new colour here.
    Rgb tip = rgb_of(pointer.bitmaps.at(0).at(TIP_X_IN_BITMAP, TIP_Y_IN_BITMAP));
    turn("power", 0, -POWER_TURN_PX, 1);
    for (const PointerCase &c : POINTER_CASES) {
        SCOPED_TRACE(c.name);
        select_channel(c.tip.channel);
        Picture picture = render();
        EXPECT_TRUE(picture.at(c.tip.x, c.tip.y).near(tip, 24))
            << picture.at(c.tip.x, c.tip.y) << " is not the tip's " << tip;
        EXPECT_FALSE(picture.at(c.other.x, c.other.y).near(tip, 24))
            << "the pointer also shows at " << c.other.x << "," << c.other.y;
    }
}

TEST_F(FaceRendererTest, DisplayOfARadioThatIsOffShowsOnlyTheFace) {
    const Bitmap &face = bitmap_of(0);
    auto differing_pixels = [&](const Picture &picture) {
        int count = 0;
        for (int y = DISPLAY_BOX.y; y < DISPLAY_BOX.y + DISPLAY_BOX.size_y; ++y)
            for (int x = DISPLAY_BOX.x; x < DISPLAY_BOX.x + DISPLAY_BOX.size_x; ++x)
                count += !picture.at(x, y).near(rgb_of(face.at(x, y)), 0);
        return count;
    };
    Picture off = render();
    ASSERT_EQ(radio->display_text(), "");
    EXPECT_EQ(differing_pixels(off), 0);

    turn("power", 0, -POWER_TURN_PX, 1);
    substitute_kernel_set_tick(1000 + 6000);  // past the display test
    // This cycle lets the radio see the new tick; render runs a further one before it draws.
    panel.host.cycle(*radio);
    Picture on = render();
    ASSERT_EQ(radio->display_text().size(), 6u);
    // The box holds 115 x 26 = 2990 pixels, so 100 is a low bar that stray pixels would still not
    // reach.
    EXPECT_GT(differing_pixels(on), 100) << "the text " << radio->display_text() << " is drawn";
}

TEST_F(FaceRendererTest, DisplayTextIsDrawnInTheElementsNearBlackColour) {
    turn("power", 0, -POWER_TURN_PX, 1);
    substitute_kernel_set_tick(1000 + 6000);
    panel.host.cycle(*radio);
    Picture on = render();
    // Starts at the sum for white, the highest there is, so the first darker pixel replaces it.
    int darkest = 255 * 3;
    for (int y = DISPLAY_BOX.y; y < DISPLAY_BOX.y + DISPLAY_BOX.size_y; ++y)
        for (int x = DISPLAY_BOX.x; x < DISPLAY_BOX.x + DISPLAY_BOX.size_x; ++x) {
            Rgb c = on.at(x, y);
            darkest = std::min(darkest, c.r + c.g + c.b);
        }
    EXPECT_LE(darkest, 3 * 1) << "text colour 0x010101 reaches full coverage somewhere";
}

// An LCD's digits fill its window: the string element's char_height is 0,
// so the text takes its size from the 26 px box.
TEST_F(FaceRendererTest, DisplayDigitsFillTheWindowHeight) {
    turn("power", 0, -POWER_TURN_PX, 1);
    substitute_kernel_set_tick(1000 + 6000);
    panel.host.cycle(*radio);  // ends the display test
    panel.host.cycle(*radio);
    ASSERT_EQ(radio->display_text().size(), 6u);
    Picture on = render();
    // The bounds start inverted, at 96 and -1. If no dark pixel is found the height comes to -96,
    // which fails the first check below.
    int top = DISPLAY_BOX.y + DISPLAY_BOX.size_y, bottom = -1;
    for (int y = DISPLAY_BOX.y; y < DISPLAY_BOX.y + DISPLAY_BOX.size_y; ++y)
        for (int x = DISPLAY_BOX.x; x < DISPLAY_BOX.x + DISPLAY_BOX.size_x; ++x) {
            Rgb c = on.at(x, y);
            if (c.r + c.g + c.b > 3 * 60) continue;  // not the dark text
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    const int digit_height = bottom - top + 1;
    EXPECT_GE(digit_height, 19) << "digits at least three quarters of the 26 px window";
    EXPECT_LE(digit_height, 24) << "with a margin above and below";
}

TEST(DisplayFontTest, MissingFamilyFallsBackToTheSevenSegmentFace) {
    EXPECT_EQ(display_font("No Such Family Anywhere", 700).family, FALLBACK_DISPLAY_FAMILY);
    EXPECT_EQ(display_font(FALLBACK_DISPLAY_FAMILY, 400).family, FALLBACK_DISPLAY_FAMILY);
}

}  // namespace
