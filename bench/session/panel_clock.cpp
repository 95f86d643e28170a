/*
 * Turns wall clock readings into times within a count by clamping them to the action window of the
 * cycles counted so far.
 */
#include "bench/session/panel_clock.h"

#include <algorithm>

#include "bench/scenario/update_cycles.h"

void PanelClock::start_count(uint64_t wall_ms) {
    // Reads the old count's last_ms_, so it must come before the resets below.
    count_start_ms_ = std::max(wall_ms, count_start_ms_ + last_ms_ + 1);
    cycles_ = 0;
    last_ms_ = 0;
}

uint64_t PanelClock::next_cycle() {
    last_ms_ = cycle_clock_ms(cycles_++);
    return last_ms_;
}

uint64_t PanelClock::action_time(uint64_t wall_ms) {
    ActionWindow window = action_window(cycles_);
    uint64_t since_start = wall_ms > count_start_ms_ ? wall_ms - count_start_ms_ : 0;
    uint64_t earliest = std::max(window.first, last_ms_);
    last_ms_ = std::min(window.last, std::max(earliest, since_start));
    return last_ms_;
}
