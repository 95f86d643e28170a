/*
 * Computes a ramp's value at a given time and turns a rate into a ramp action.
 */
#include "bench/scenario/ramp.h"

#include <algorithm>
#include <cmath>

#include "bench/scenario/host_variables.h"
#include "bench/scenario/scenario_parser.h"

double ramp_value(const Ramp &ramp, uint32_t now_ms, bool &done) {
    // Unsigned subtraction: a time before start_ms would wrap and end the ramp at once.
    double part = std::min(1.0, double(now_ms - ramp.start_ms) / ramp.duration_ms);
    done = part >= 1.0;
    return ramp.from + (ramp.to - ramp.from) * part;
}

Action ramp_at_rate(ID32 variable, double from, double per_second) {
    const HostVariable &range = *host_variable(variable);
    double to = per_second > 0 ? range.max : range.min;
    // From 60 to 300 at 2 a second gives 120000 ms.
    double duration_ms = per_second == 0 ? 0 : std::round(std::fabs(to - from) / std::fabs(per_second) * 1000);
    if (duration_ms > MAX_SCENARIO_TIME_MS) {
        duration_ms = MAX_SCENARIO_TIME_MS;
        // Moves the target back to keep the rate when the time is cut.
        to = from + per_second * (MAX_SCENARIO_TIME_MS / 1000.0);
    }
    // Keeps a zero duration from ramp_value's division.
    if (duration_ms < 1) return action_at(0, SetVariable{variable, from});
    return action_at(0, RampVariable{variable, to, static_cast<uint32_t>(duration_ms)});
}
