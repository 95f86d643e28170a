// The event streams' heartbeat on a driven clock: update cycles at the
// panel's rate and at ten and a hundred times it, none of which divides a
// second, send one at least every second and not much more often.
#include "bench/live/event_heartbeat.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

struct HeartbeatCase {
    microseconds period;  // between update cycles
    const char *name;
};

const HeartbeatCase CASES[] = {
    {microseconds(55555), "18 cycles a second"},
    {microseconds(5555), "180 cycles a second"},
    {microseconds(555), "1,800 cycles a second"},
};

TEST(EventHeartbeat, ComesAtLeastOnceASecondAtTheLastCycleBeforeItWouldBeLate) {
    for (const HeartbeatCase &entry : CASES) {
        SCOPED_TRACE(entry.name);
        const Clock::time_point start = Clock::time_point() + std::chrono::hours(1);
        Clock::time_point last{};
        int sent = 0;
        microseconds longest{0}, shortest = microseconds::max();
        for (Clock::time_point cycle = start; cycle < start + std::chrono::seconds(30); cycle += entry.period) {
            if (!heartbeat_due(cycle, entry.period, last, milliseconds(1000))) continue;
            if (last != Clock::time_point()) {
                auto gap = std::chrono::duration_cast<microseconds>(cycle - last);
                longest = std::max(longest, gap);
                shortest = std::min(shortest, gap);
            } else {
                EXPECT_EQ(cycle, start) << "the first cycle sends one";
            }
            last = cycle;
            ++sent;
        }
        EXPECT_LE(longest.count(), 1000000) << "µs between two";
        EXPECT_GT(shortest.count(), 1000000 - entry.period.count()) << "µs between two";
        EXPECT_GE(sent, 31);
    }
}

}  // namespace
