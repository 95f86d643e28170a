// A variable on its way from one value to another in a straight line, as
// `ramp` moves it in a scenario and the live page's ramp moves the airspeed:
// each update cycle sets the value for the time the host clock shows then.
#pragma once

#include <stdint.h>

#include "bench/scenario/scenario.h"

struct Ramp {
    uint32_t start_ms;     // when it began
    uint32_t duration_ms;  // at least 1
    double from;
    double to;
};

// The value at `now_ms` (not before start_ms); `done` once it has reached `to`.
double ramp_value(const Ramp &ramp, uint32_t now_ms, bool &done);

// The action that moves one of the host variables (host_variables.h) from
// `from` at `per_second` of its units (negative: down) toward that end of
// its range, or as far as the rate takes it within the longest ramp a
// scenario holds: a `ramp`; a `set` to `from` where it would not move (a
// rate of 0, or at that end already).
Action ramp_at_rate(ID32 variable, double from, double per_second);
