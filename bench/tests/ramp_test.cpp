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
    bool ramps;     // a ramp, else a set
    double number;  // where it goes, or the value it is held at
    uint32_t duration_ms;
    const char *name;
};

const RateCase RATE_CASES[] = {
    {AIRSPEED, 100, 20, true, 300, 10000, "up to the range's top"},
    {AIRSPEED, 100, -20, true, 0, 5000, "down to its bottom"},
    {AIRSPEED, 100, 3, true, 300, 66667, "a duration rounded to the millisecond"},
    {AIRSPEED, 100, 0, false, 100, 0, "a rate of 0 holds it"},
    {AIRSPEED, 300, 5, false, 300, 0, "at the top already"},
    {AIRSPEED, 0, -5, false, 0, 0, "at the bottom already"},
    {AIRSPEED, 299.9996, 1, false, 299.9996, 0, "less than a millisecond from the top"},
    {AIRSPEED, 100, 0.002, true, 272.8, 86400000, "too slow to get there within a day"},
    {AIRSPEED, 100, 0.001, true, 186.4, 86400000, "slower still"},
    {AIRSPEED, 100, -0.00001, true, 99.136, 86400000, "a day of a very slow descent"},
    {FLAPS_HANDLE_POS, 0, 1000, true, 16383, 16383, "another variable's range"},
};

TEST(RampTest, ARateRampsTowardTheEndOfTheRangeForADayAtMost) {
    for (const RateCase &c : RATE_CASES) {
        Action action = ramp_at_rate(c.variable, c.from, c.per_second);
        const RampVariable *ramp = action.as<RampVariable>();
        const SetVariable *set = action.as<SetVariable>();
        ASSERT_TRUE(c.ramps ? ramp != nullptr : set != nullptr) << c.name;
        EXPECT_EQ(ramp ? ramp->variable : set->variable, c.variable) << c.name;
        EXPECT_NEAR(ramp ? ramp->value : set->value, c.number, 1e-9) << c.name;
        EXPECT_EQ(ramp ? ramp->duration_ms : 0u, c.duration_ms) << c.name;
    }
}

}  // namespace
