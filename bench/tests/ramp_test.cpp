// A ramp at a rate, as the live page starts one: toward the end of the
// variable's range, at most a day long, and a `set` where it would not move.
#include <gtest/gtest.h>

#include "bench/scenario/ramp.h"
#include "host/gauges.h"

namespace {

struct RateCase {
    ID32 variable;
    double from;
    double per_second;
    ActionKind kind;
    double number;  // where it goes, or the value it is held at
    uint32_t duration_ms;
    const char *name;
};

const RateCase RATE_CASES[] = {
    {AIRSPEED, 100, 20, ActionKind::ramp, 300, 10000, "up to the range's top"},
    {AIRSPEED, 100, -20, ActionKind::ramp, 0, 5000, "down to its bottom"},
    {AIRSPEED, 100, 3, ActionKind::ramp, 300, 66667, "a duration rounded to the millisecond"},
    {AIRSPEED, 100, 0, ActionKind::set_variable, 100, 0, "a rate of 0 holds it"},
    {AIRSPEED, 300, 5, ActionKind::set_variable, 300, 0, "at the top already"},
    {AIRSPEED, 0, -5, ActionKind::set_variable, 0, 0, "at the bottom already"},
    {AIRSPEED, 299.9996, 1, ActionKind::set_variable, 299.9996, 0, "less than a millisecond from the top"},
    {AIRSPEED, 100, 0.002, ActionKind::ramp, 272.8, 86400000, "too slow to get there within a day"},
    {AIRSPEED, 100, 0.001, ActionKind::ramp, 186.4, 86400000, "slower still"},
    {AIRSPEED, 100, -0.00001, ActionKind::ramp, 99.136, 86400000, "a day of a very slow descent"},
    {FLAPS_HANDLE_POS, 0, 1000, ActionKind::ramp, 16383, 16383, "another variable's range"},
};

TEST(RampTest, ARateRampsTowardTheEndOfTheRangeForADayAtMost) {
    for (const RateCase &c : RATE_CASES) {
        Action action = ramp_at_rate(c.variable, c.from, c.per_second);
        EXPECT_EQ(action.kind, c.kind) << c.name;
        EXPECT_EQ(action.variable, c.variable) << c.name;
        EXPECT_NEAR(action.number, c.number, 1e-9) << c.name;
        EXPECT_EQ(action.duration_ms, c.duration_ms) << c.name;
    }
}

}  // namespace
