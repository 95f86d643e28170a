/*
 * Plays a pilot's hand on the radio face by sending mouse events to the host at fixed points, and
 * reads the outcome back from the gauge after an update cycle. The readings each run a cycle
 * first, so they reflect the events sent before them. Selecting a channel joins both halves: it
 * reads the pointer, drags by the difference and reads again, and storing a code is built on that.
 */
#include "tests/wine/radio_pilot.h"

#include <math.h>
#include <stdlib.h>

#include "substitute_host/com_radio_model.h"
#include "substitute_host/radio_face_reading.h"

namespace {

const int KNOB_STEP_PX = 11;      // just over the knobs' 10-pixel threshold
const int SELECTOR_STEP_PX = 16;  // just over the selector's 15 pixels
const int POWER_STEP_PX = 11;
const int HUNDREDTHS_PER_INNER_STEP = 5;

// Points inside each control, clear of the areas nested inside it.
const int OUTER_KNOB_X = 95, OUTER_KNOB_Y = 117;
const int INNER_KNOB_X = 116, INNER_KNOB_Y = 138;
const int SELECTOR_X = 42, SELECTOR_Y = 134;
const int STORE_BUTTON_X = 125, STORE_BUTTON_Y = 27;
const int POWER_KNOB_X = 57, POWER_KNOB_Y = 27;


int direction(int steps) { return steps < 0 ? -1 : 1; }

}  // namespace

// The first drag event repeats the press point, so it carries no movement; each later one lies a
// full step beyond the last, and the release comes where the drag ended.
void RadioPilot::drag(Point at, int dx, int dy, int steps) {
    host_.mouse_press(radio_, at.x, at.y);
    host_.mouse_drag(radio_, at.x, at.y);
    for (int i = 0; i < steps; ++i) {
        at.x += dx;
        at.y += dy;
        host_.mouse_drag(radio_, at.x, at.y);
    }
    host_.mouse_release(radio_, at.x, at.y);
}

void RadioPilot::turn_outer_knob(int steps) {
    drag({OUTER_KNOB_X, OUTER_KNOB_Y}, direction(steps) * KNOB_STEP_PX, 0, abs(steps));
}

void RadioPilot::turn_inner_knob(int steps) {
    drag({INNER_KNOB_X, INNER_KNOB_Y}, direction(steps) * KNOB_STEP_PX, 0, abs(steps));
}

void RadioPilot::turn_selector(int steps) {
    drag({SELECTOR_X, SELECTOR_Y}, -direction(steps) * SELECTOR_STEP_PX, 0, abs(steps));
}

// An unknown pointer angle gives no distance to drag, so it fails before touching the selector.
bool RadioPilot::select(int channel) {
    int now = this->channel();
    if (now < 0) return false;
    if (channel != now) turn_selector(channel - now);
    return this->channel() == channel;
}

void RadioPilot::turn_power(int steps) {
    // The press stays on the knob, but the drag resumes at the last end: two calls of 1 go 27 to
    // 16, then 16 to 5, and -2 returns to 27.
    int y = power_anchor_y_ < 0 ? POWER_KNOB_Y : power_anchor_y_;
    host_.mouse_press(radio_, POWER_KNOB_X, POWER_KNOB_Y);
    host_.mouse_drag(radio_, POWER_KNOB_X, y);
    for (int i = 0; i < abs(steps); ++i) {
        y -= direction(steps) * POWER_STEP_PX;
        host_.mouse_drag(radio_, POWER_KNOB_X, y);
    }
    host_.mouse_release(radio_, POWER_KNOB_X, y);
    power_anchor_y_ = y;
}

void RadioPilot::press_store() {
    host_.mouse_press(radio_, STORE_BUTTON_X, STORE_BUTTON_Y);
    host_.mouse_release(radio_, STORE_BUTTON_X, STORE_BUTTON_Y);
}

bool RadioPilot::store_code(uint32_t code, int channel, int presses) {
    bool at_position_0 = select(0);
    host_.com_radio().set_code(code);
    bool at_channel = select(channel);
    for (int i = 0; i < presses; ++i) press_store();
    return at_position_0 && at_channel;
}

std::string RadioPilot::display() {
    host_.cycle(radio_);
    return radio_.display_text();
}

double RadioPilot::element_value(size_t index) {
    host_.cycle(radio_);
    // An index past the chain gives -1000 instead of reading beyond the elements.
    return index < radio_.elements.size() ? radio_.elements[index].value : -1000.0;
}

int RadioPilot::channel() {
    return channel_at_pointer(element_value(ELEMENT_SELECTOR_POINTER));
}

void RadioPilot::tune(uint32_t code) {
    double from_mhz = frequency_code_to_mhz(host_.com_radio().code());
    double to_mhz = frequency_code_to_mhz(code);
    int whole_steps = static_cast<int>(floor(to_mhz) - floor(from_mhz));
    // The fractions are compared apart from the whole MHz, so the inner knob may turn back: 121.50
    // to 122.25 is one outer step up and -25 hundredths, five inner steps down. Rounding absorbs
    // floating-point error.
    long hundredths = lround((to_mhz - floor(to_mhz) - (from_mhz - floor(from_mhz))) * 100);
    if (whole_steps) turn_outer_knob(whole_steps);
    if (hundredths) turn_inner_knob(static_cast<int>(hundredths / HUNDREDTHS_PER_INNER_STEP));
}
