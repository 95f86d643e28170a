/*
 * Interpolates linearly over elapsed time, capping the share at 1 after the end.
 */
#include "bench/scenario/ramp.h"

#include <algorithm>

double ramp_value(const Ramp &ramp, uint32_t now_ms, bool &done) {
    double part = std::min(1.0, double(now_ms - ramp.start_ms) / ramp.duration_ms);
    done = part >= 1.0;
    return ramp.from + (ramp.to - ramp.from) * part;
}
