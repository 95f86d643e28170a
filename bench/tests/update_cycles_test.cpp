// Update cycles on scenario time: the count of cycles before a time and the
// window of times after a count agree with the runner's own rule, a cycle
// due before the time runs before it, at every millisecond of an hour.
#include <gtest/gtest.h>

#include "bench/session/update_cycles.h"

namespace {

TEST(UpdateCyclesTest, CountsAndWindowsFollowTheRunnersRuleEveryMillisecond) {
    uint64_t due = 0;  // cycles due before `time`, counted one by one
    for (uint64_t time = 0; time <= 3600000; ++time) {
        while (cycle_due_ms(due) < static_cast<double>(time)) ++due;
        ASSERT_EQ(cycles_before(time), due) << time << " ms";
        ActionWindow window = action_window(due);
        ASSERT_LE(window.first, time) << time << " ms";
        ASSERT_GE(window.last, time) << time << " ms";
        ASSERT_EQ(cycles_before(window.first), due) << time << " ms";
        ASSERT_EQ(cycles_before(window.last), due) << time << " ms";
        ASSERT_EQ(cycles_before(window.last + 1), due + 1) << time << " ms";
        if (window.first > 0) ASSERT_EQ(cycles_before(window.first - 1), due - 1) << time << " ms";
    }
    EXPECT_EQ(cycles_before(action_window(18).last + 1), 19u);
    EXPECT_EQ(action_window(1).first, 1u);
    EXPECT_EQ(action_window(1).last, 55u);  // cycle 1 is due at 55.6 ms
    EXPECT_EQ(cycle_clock_ms(18), 1000u);
}

}  // namespace
