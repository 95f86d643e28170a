// A live panel session's time. Its update cycles follow the wall clock, but the
// host clock and the time of each page action are counted from the cycles,
// as a scenario run counts them (update_cycles.h): cycle k after the start
// of a count shows k * 1000 / 18 ms, whole; an action coming after n cycles
// takes a time at which a scenario action also runs after n cycles, as near
// the wall clock as that allows and never before the action before it. So
// a recording of the actions with these times replays on the same cycles,
// with the same clock.
#pragma once

#include <cstdint>

class PanelClock {
public:
    // `tick_at_zero`: what the host clock shows at panel time 0.
    explicit PanelClock(uint32_t tick_at_zero) : tick_at_zero_(tick_at_zero) {}

    // Starts a new count, at `wall_ms` of panel time or just after the last
    // time given, whichever is later. Times below count from there.
    void start_count(uint64_t wall_ms);
    uint64_t count_start_ms() const { return count_start_ms_; }
    uint64_t cycles() const { return cycles_; }  // run since the count began

    // The next cycle's time, counted from the count's start; counts it.
    uint64_t next_cycle();
    // An action's time, counted from the count's start, at `wall_ms` of
    // panel time.
    uint64_t action_time(uint64_t wall_ms);
    // The time last given: an action that must come with the one before.
    uint64_t last_time() const { return last_ms_; }

    // What the host clock shows at a time counted from the count's start.
    uint32_t tick(uint64_t time_ms) const {
        return static_cast<uint32_t>(tick_at_zero_ + count_start_ms_ + time_ms);
    }
    // Panel time (since the panel's start) of a time counted from the count's start.
    uint64_t panel_ms(uint64_t time_ms) const { return count_start_ms_ + time_ms; }

private:
    uint32_t tick_at_zero_;
    uint64_t count_start_ms_ = 0;
    uint64_t cycles_ = 0;
    uint64_t last_ms_ = 0;  // the last time given, from the count's start
};
