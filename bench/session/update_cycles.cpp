/*
 * Converts between cycle numbers and scenario times, all through cycle_due_ms(), so that counts
 * and windows agree.
 */
#include "bench/session/update_cycles.h"

#include <cmath>

namespace {

const double CYCLE_PERIOD_MS = 1000.0 / UPDATE_CYCLES_PER_SECOND;

}  // namespace

double cycle_due_ms(uint64_t cycle) { return static_cast<double>(cycle) * CYCLE_PERIOD_MS; }

uint64_t cycle_clock_ms(uint64_t cycle) {
    return static_cast<uint64_t>(std::floor(cycle_due_ms(cycle)));
}

uint64_t cycles_before(uint64_t time_ms) {
    // A first guess from the rate, then the runner's own test, cycle by cycle.
    uint64_t cycles = static_cast<uint64_t>(static_cast<double>(time_ms) / CYCLE_PERIOD_MS);
    while (cycles > 0 && cycle_due_ms(cycles - 1) >= static_cast<double>(time_ms)) --cycles;
    while (cycle_due_ms(cycles) < static_cast<double>(time_ms)) ++cycles;
    return cycles;
}

ActionWindow action_window(uint64_t cycles) {
    if (cycles == 0) return {0, 0};
    // For 2 cycles: cycle 1 is due at 55.56 ms and cycle 2 at 111.11, so the window is 56 to 111.
    return {cycle_clock_ms(cycles - 1) + 1, cycle_clock_ms(cycles)};
}
