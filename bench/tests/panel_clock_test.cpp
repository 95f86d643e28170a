// The live panel session's clock: an action's time lies where a scenario action
// also follows exactly the cycles run, as near the wall clock as that
// allows, never before the action before; a new count starts after every
// time given.
#include <gtest/gtest.h>

#include "bench/session/panel_clock.h"
#include "bench/scenario/update_cycles.h"

namespace {

struct ClockStep {
    int cycles;        // cycles run first
    uint64_t wall_ms;  // then an action at this panel time
    uint64_t time_ms;  // the time it takes, from the count's start at 1000
    const char *why;
};

TEST(PanelClockTest, AnActionTakesATimeAfterExactlyTheCyclesRun) {
    static const ClockStep STEPS[] = {
        {1, 1000, 1, "the wall clock at the last cycle: just after it"},
        {0, 1030, 30, "within the window: the wall clock"},
        {0, 1020, 30, "the wall clock behind: not before the action before"},
        {0, 1200, 55, "the wall clock ahead of the cycles: before the next cycle"},
        {9, 1540, 540, "ten cycles run: within 501..555"},
        {0, 1300, 540, "far behind: the time before"},
        {8, 900, 945, "eighteen run, the wall clock before the count: after cycle 17 (944.4 ms)"},
    };
    PanelClock clock(50000);
    clock.start_count(1000);
    uint64_t last = 0;
    for (const ClockStep &step : STEPS) {
        SCOPED_TRACE(step.why);
        for (int i = 0; i < step.cycles; ++i) {
            uint64_t cycle_ms = clock.next_cycle();
            EXPECT_GE(cycle_ms, last);
            last = cycle_ms;
        }
        uint64_t time = clock.action_time(step.wall_ms);
        EXPECT_EQ(time, step.time_ms);
        EXPECT_EQ(cycles_before(time), clock.cycles());
        EXPECT_EQ(clock.tick(time), 50000u + 1000u + time);
        EXPECT_EQ(clock.panel_ms(time), 1000u + time);
        last = time;
    }
}

TEST(PanelClockTest, ANewCountStartsAfterEveryTimeGiven) {
    PanelClock clock(0);
    clock.start_count(100);
    for (int i = 0; i < 20; ++i) clock.next_cycle();
    uint64_t time = clock.action_time(100000);  // the wall clock far ahead
    clock.start_count(200);                     // a wall clock behind the times given
    EXPECT_EQ(clock.count_start_ms(), 100 + time + 1);
    EXPECT_EQ(clock.cycles(), 0u);
    EXPECT_EQ(clock.next_cycle(), 0u);
    clock.start_count(5000000);
    EXPECT_EQ(clock.count_start_ms(), 5000000u);
}

}  // namespace
