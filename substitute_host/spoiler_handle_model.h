// The host's spoiler handle: SPOILERS_HANDLE_POS (325) reads back the
// position that KEY_SPOILERS_SET last sent, on the scale as sent: 0..16383,
// 0 retracted and 16383 deployed (the slat gauge reads "out" above 1 and
// "in" below 1, so any scale with those two sides behaves the same). The
// handle starts retracted.
//
// A position held from outside (a scenario, an option, a test studying the
// slat gauge's table) stays until it is let go: KEY_SPOILERS_SET no longer
// moves it, as if the simulator did not act on the event.
#pragma once

#include <stdint.h>

class SpoilerHandleModel {
public:
    double position() const { return position_; }
    bool held() const { return held_; }

    void hold(double position) {
        position_ = position;
        held_ = true;
    }
    // From now on KEY_SPOILERS_SET moves the handle again; it stays where
    // it is until then.
    void let_go() { held_ = false; }

    // Applies KEY_SPOILERS_SET; false when `event_id` is another event.
    bool apply(uint32_t event_id, uint32_t value);

private:
    double position_ = 0.0;
    bool held_ = false;
};
