#include "substitute_host/radio_face_reading.h"

namespace {

// Where the face marks the selector's five positions, channel 0 first.
const double SELECTOR_MARKS_DEG[] = {90, 63, 30, 0, -34};
const int SELECTOR_POSITIONS = 5;
// The power indicator moves up this far for each knob position.
const double POWER_STEP_PX = -8;
const int POWER_POSITIONS = 3;

}  // namespace

int channel_at_pointer(double angle_deg) {
    for (int channel = 0; channel < SELECTOR_POSITIONS; ++channel)
        if (angle_deg == SELECTOR_MARKS_DEG[channel]) return channel;
    return -1;
}

int power_at_indicator(double offset_px) {
    for (int power = 0; power < POWER_POSITIONS; ++power)
        if (offset_px == power * POWER_STEP_PX) return power;
    return -1;
}
