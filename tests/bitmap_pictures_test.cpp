// The pictures of the committed bitmaps, where the gauges rely on them: pure
// black, which elements with image flag bit 0 leave transparent, only where
// a picture is to be see-through; a light display window under the string
// element's dark text; knob images that differ, so a turning knob is seen
// to turn; and a selector pointer whose tip points straight up from its
// pivot, the needle's zero angle.
#include <cmath>

#include "substitute_host/resource_script_bitmaps.h"
#include "tests/module_fixture.h"

namespace {

const uint32_t TRANSPARENT_BLACK = 0x000000;

// The weights add up to 1, so black gives 0 and white 255, the scale of the thresholds in the face
// test.
double luminance(uint32_t rgb) {
    return 0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF);
}

class BitmapPicturesTest : public ModuleTest {
protected:
    // Opens the script afresh on each call. A failure is recorded but does not stop the test,
    // which then goes on with whatever the bitmap holds.
    Bitmap load(int id) {
        Bitmap bitmap;
        std::string error;
        EXPECT_TRUE(bitmaps.open(TAVELO_RESOURCE_SCRIPT, error)) << error;
        EXPECT_TRUE(bitmaps.load(id, bitmap, error)) << error;
        return bitmap;
    }
    ResourceScriptBitmaps bitmaps;
};

TEST_F(BitmapPicturesTest, FaceIsDarkWithALightWindowWhereTheDisplayDraws) {
    GaugeInstance &radio = place_radio();
    // The window's place and size come from the gauge's own string element, so the check follows
    // the gauge if the display is moved.
    const auto &display = *reinterpret_cast<const ELEMENT_STRING *>(radio.elements[1].element);
    const PIXPOINT at = display.header.position;
    const Bitmap face = load(131);
    ASSERT_EQ(face.width, 175);
    // The darkest value starts at 255, the top of the luminance scale, so that the first window
    // pixel can lower it.
    double window_sum = 0, window_darkest = 255, rest_sum = 0;
    int window_pixels = 0, rest_pixels = 0, black_pixels = 0;
    for (int y = 0; y < face.height; ++y) {
        for (int x = 0; x < face.width; ++x) {
            uint32_t pixel = face.at(x, y);
            black_pixels += pixel == TRANSPARENT_BLACK;
            // The right and bottom edges are exclusive: a window at x 10 with width 5 covers 10 to
            // 14.
            bool in_window = x >= at.x && x < at.x + display.img_size.x && y >= at.y &&
                             y < at.y + display.img_size.y;
            (in_window ? window_sum : rest_sum) += luminance(pixel);
            ++(in_window ? window_pixels : rest_pixels);
            if (in_window) window_darkest = std::min(window_darkest, luminance(pixel));
        }
    }
    EXPECT_EQ(black_pixels, 0) << "the face is drawn opaque everywhere";
    EXPECT_GT(window_darkest, 128.0) << "dark text must read on every pixel of the window";
    // The mean must be well above the limit for a single pixel, so a window that is barely light
    // enough throughout still fails.
    EXPECT_GT(window_sum / window_pixels, 150.0);
    EXPECT_LT(rest_sum / rest_pixels, 90.0) << "a dark radio face";
}

// A knob has two images under consecutive ids: `first_id` is image 0 and the next id is image 1.
struct KnobPair {
    int first_id;
    const char *name;
};

class KnobImagesTest : public BitmapPicturesTest,
                       public ::testing::WithParamInterface<KnobPair> {};

TEST_P(KnobImagesTest, DifferAndAreTransparentOnlyOutsideTheKnob) {
    const Bitmap images[] = {load(GetParam().first_id), load(GetParam().first_id + 1)};
    ASSERT_EQ(images[0].width, images[1].width);
    // The loops use the width for both axes, so the knob images must be square.
    const int size = images[0].width;
    // For a 32 px image the centre is 15.5 and the radius 15. The radius stops one pixel short of
    // the edge, so pixels on the rim may be either knob or background.
    const double centre = (size - 1) / 2.0, knob_radius = size / 2.0 - 1;
    int differing = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) differing += images[0].at(x, y) != images[1].at(x, y);
    // For a 32 px image the limit is 1024 / 10 = 102, so at least 103 pixels must differ.
    EXPECT_GT(differing, size * size / 10) << "image 1 must look turned against image 0";

    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE("image " + std::to_string(frame));
        const Bitmap &knob = images[frame];
        // The corners lie outside the circle, so they have to be background.
        EXPECT_EQ(knob.at(0, 0), TRANSPARENT_BLACK);
        EXPECT_EQ(knob.at(size - 1, size - 1), TRANSPARENT_BLACK);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (std::hypot(x - centre, y - centre) < knob_radius)
                    ASSERT_NE(knob.at(x, y), TRANSPARENT_BLACK) << "at " << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(BothKnobs, KnobImagesTest,
                         ::testing::Values(KnobPair{132, "small"}, KnobPair{134, "large"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BitmapPicturesTest, SelectorPointerTipPointsStraightUpFromThePivot) {
    const Bitmap pointer = load(65535);
    // The pivot is fixed in bitmap pixels, so a redrawn pointer has to keep it at (10, 10).
    const int pivot_x = 10, pivot_y = 10;
    int top = pointer.height, bottom = -1, tip_x = -1;
    for (int y = 0; y < pointer.height; ++y)
        for (int x = 0; x < pointer.width; ++x)
            if (pointer.at(x, y) != TRANSPARENT_BLACK) {
                // Rows are scanned from the top and the comparison is strict, so the tip is the
                // leftmost visible pixel of the highest row that has one.
                if (y < top) {
                    top = y;
                    tip_x = x;
                }
                bottom = std::max(bottom, y);
            }
    EXPECT_NE(pointer.at(pivot_x, pivot_y), TRANSPARENT_BLACK) << "the pointer covers its pivot";
    EXPECT_EQ(tip_x, pivot_x) << "the tip stands right above the pivot";
    EXPECT_LE(top, 2) << "the tip reaches the top of the bitmap";
    // With top 1 and bottom 14, for example, 9 pixels above against 4 below passes. A pointer
    // drawn upside down fails.
    EXPECT_GT(pivot_y - top, bottom - pivot_y) << "the pointer is longer above the pivot";
    EXPECT_EQ(pointer.at(0, 0), TRANSPARENT_BLACK) << "its background is transparent";
}

TEST_F(BitmapPicturesTest, PowerIndicatorAndSlatPlaceholderAreVisible) {
    const Bitmap indicator = load(140);
    EXPECT_NE(indicator.at(6, 6), TRANSPARENT_BLACK);
    EXPECT_EQ(indicator.at(0, 0), TRANSPARENT_BLACK) << "a round indicator on a transparent ground";
    const Bitmap placeholder = load(141);
    EXPECT_NE(placeholder.at(0, 0), TRANSPARENT_BLACK);
}

}  // namespace
