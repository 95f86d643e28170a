// Gauges placed in a panel window at a position and size, as a panel.cfg
// places them: the one mapping of a window point to the face's own pixels,
// and the radio driven through it at twice and half its size. The host
// routes nothing by window itself: a caller maps each window point with
// window_to_face and hands the gauge the face point, as the live page does.
#include "substitute_host/resource_script_bitmaps.h"
#include "tests/module_fixture.h"

namespace {

struct MappingCase {
    PIXBOX box;
    int window_x, window_y;
    int face_x, face_y;
    const char *name;
};

// The radio with its bitmaps, which give the face's own size.
class WindowPlacementTest : public ModuleTest {
protected:
    GaugeInstance &place_drawn_radio() {
        std::string error;
        EXPECT_TRUE(bitmaps.open(TAVELO_RESOURCE_SCRIPT, error)) << error;
        host.set_bitmap_source(&bitmaps);
        return place_radio();
    }
    // Mouse events at a window point on the gauge, through the one mapping,
    // the window point as the handler's screen point.
    void window_press(GaugeInstance &gauge, int x, int y) {
        PIXPOINT face = host.window_to_face(gauge, x, y);
        host.mouse_press(gauge, face.x, face.y, PIXPOINT{x, y});
    }
    void window_drag(GaugeInstance &gauge, int x, int y) {
        PIXPOINT face = host.window_to_face(gauge, x, y);
        host.mouse_drag(gauge, face.x, face.y, PIXPOINT{x, y});
    }
    void window_release(GaugeInstance &gauge, int x, int y) {
        PIXPOINT face = host.window_to_face(gauge, x, y);
        host.mouse_release(gauge, face.x, face.y, PIXPOINT{x, y});
    }
    ResourceScriptBitmaps bitmaps;
};

TEST_F(WindowPlacementTest, AWindowPointMapsToTheFacesOwnPixelsRoundedDown) {
    GaugeInstance &radio = place_drawn_radio();
    EXPECT_EQ(host.face_size(radio).x, 175);
    EXPECT_EQ(host.face_size(radio).y, 175);
    static const MappingCase CASES[] = {
        {{0, 0, 175, 175}, 42, 134, 42, 134, "its own size at the origin: the same point"},
        {{560, 420, 175, 175}, 602, 554, 42, 134, "its own size, moved"},
        {{100, 50, 350, 350}, 100, 50, 0, 0, "twice its size: the top left corner"},
        {{100, 50, 350, 350}, 185, 319, 42, 134, "twice its size: halved"},
        {{100, 50, 350, 350}, 449, 399, 174, 174, "twice its size: the last window pixel"},
        {{10, 10, 88, 88}, 31, 77, 41, 133, "88 px for 175: scaled up and rounded down"},
        {{10, 10, 88, 88}, 9, 9, -2, -2, "left of and above the box: rounded down, not to 0"},
        {{0, 0, 350, 175}, 84, 134, 42, 134, "stretched on one axis only"},
    };
    for (const MappingCase &c : CASES) {
        SCOPED_TRACE(c.name);
        host.place_in_window(radio, c.box);
        PIXPOINT face = host.window_to_face(radio, c.window_x, c.window_y);
        EXPECT_EQ(face.x, c.face_x);
        EXPECT_EQ(face.y, c.face_y);
    }
}

// A drag of 32 window pixels at twice the size is the module's 16 pixel
// step; at half the size 8 window pixels are.
TEST_F(WindowPlacementTest, TheSelectorTurnsByTheFacesPixelsAtTwiceAndHalfItsSize) {
    struct Scaled {
        PIXBOX box;
        int step_px;
        const char *name;
    };
    static const Scaled CASES[] = {
        {{100, 50, 350, 350}, 32, "twice its size"},
        {{300, 200, 88, 88}, 8, "about half its size"},
    };
    GaugeInstance &radio = place_drawn_radio();
    for (const Scaled &c : CASES) {
        SCOPED_TRACE(c.name);
        select(radio, 0);
        host.place_in_window(radio, c.box);
        int x = c.box.x + SELECTOR.x * c.box.size_x / 175 + 1;
        int y = c.box.y + SELECTOR.y * c.box.size_y / 175 + 1;
        window_press(radio, x, y);
        window_drag(radio, x, y);
        window_drag(radio, x - c.step_px, y);
        window_drag(radio, x - 2 * c.step_px, y);
        window_release(radio, x - 2 * c.step_px, y);
        EXPECT_EQ(selected_channel(radio), 2) << "two steps up";
        host.place_in_window(radio, {0, 0, 0, 0});
    }
}

TEST_F(WindowPlacementTest, APressOutsideTheGaugesBoxReachesNoControl) {
    GaugeInstance &radio = place_drawn_radio();
    select(radio, 0);
    host.place_in_window(radio, {100, 50, 350, 350});
    size_t mark = host.key_events().size();
    window_press(radio, 20, 20);  // another module's box, or bare panel
    window_drag(radio, 20, 20);
    window_drag(radio, 185, 319);  // onto the selector: still no press there
    window_drag(radio, 100, 319);
    window_release(radio, 100, 319);
    EXPECT_EQ(events_since(mark), std::vector<KeyEvent>{});
    EXPECT_EQ(selected_channel(radio), 0);
    const auto on_face = [&](int x, int y) {
        PIXPOINT face = host.window_to_face(radio, x, y);
        return face.x >= 0 && face.x < 175 && face.y >= 0 && face.y < 175;
    };
    EXPECT_FALSE(on_face(20, 20));
    EXPECT_TRUE(on_face(100, 50));
    EXPECT_FALSE(on_face(450, 50)) << "past the box's right edge";
}

MOUSECALLBACK probe_received{};

BOOL FSAPI probe_mouse(PIXPOINT *point, FLAGS32) {
    probe_received = *reinterpret_cast<MOUSECALLBACK *>(point);
    return 1;
}

TEST_F(WindowPlacementTest, AHandlerGetsTheFacePointAndTheWindowPointAsItsScreenPoint) {
    GaugeInstance &radio = place_drawn_radio();
    host.place_in_window(radio, {100, 50, 350, 350});
    window_press(radio, 100 + 2 * OUTER_KNOB.x, 50 + 2 * OUTER_KNOB.y);
    // The outer knob's area, which the press took, with the probe as its handler.
    ASSERT_NE(radio.captured, nullptr);
    MOUSERECT probe_rect = *radio.captured->rect;
    probe_rect.mouse_function = probe_mouse;
    MouseArea area = *radio.captured;
    area.rect = &probe_rect;
    radio.captured = &area;
    window_drag(radio, 100 + 2 * OUTER_KNOB.x + 7, 50 + 2 * OUTER_KNOB.y);
    EXPECT_EQ(probe_received.relative_point.x, OUTER_KNOB.x + 3);
    EXPECT_EQ(probe_received.relative_point.y, OUTER_KNOB.y);
    EXPECT_EQ(probe_received.screen_point.x, 100 + 2 * OUTER_KNOB.x + 7);
    EXPECT_EQ(probe_received.screen_point.y, 50 + 2 * OUTER_KNOB.y);
    radio.captured = nullptr;
}

}  // namespace
