// Update cycles on scenario time, as the runner plays them: cycle k runs at
// k * 1000 / 18 ms, the host clock then showing the whole milliseconds, and
// an action at time T runs after every cycle due before T. The live panel
// counts its cycles the same way, so that what it records replays on the
// cycles it happened on.
#pragma once

#include <stdint.h>

inline constexpr double UPDATE_CYCLES_PER_SECOND = 18.0;

// When cycle `cycle` is due, in ms of scenario time.
double cycle_due_ms(uint64_t cycle);
// What the host clock shows (scenario time, whole ms) during that cycle.
uint64_t cycle_clock_ms(uint64_t cycle);
// How many cycles run before an action at `time_ms`: those due before it.
uint64_t cycles_before(uint64_t time_ms);

// The times at which an action runs after exactly `cycles` cycles: from
// `first` to `last` ms, both included (both 0 for no cycle).
struct ActionWindow {
    uint64_t first;
    uint64_t last;
};
ActionWindow action_window(uint64_t cycles);
