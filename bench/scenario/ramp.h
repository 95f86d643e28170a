// A variable on its way from one value to another in a straight line, as
// `ramp` moves it in a scenario and the live page's ramp moves the airspeed:
// each update cycle sets the value for the time the host clock shows then.
#pragma once

#include <stdint.h>

struct Ramp {
    uint32_t start_ms;     // when it began
    uint32_t duration_ms;  // at least 1
    double from;
    double to;
};

// The value at `now_ms` (not before start_ms); `done` once it has reached `to`.
double ramp_value(const Ramp &ramp, uint32_t now_ms, bool &done);
