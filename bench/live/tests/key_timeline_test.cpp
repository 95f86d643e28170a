// The key-event timeline: one row per event, repeats of a gauge's previous
// event counted on its row.
#include "bench/live/key_timeline.h"

#include <gtest/gtest.h>

namespace {

// The two gauges alternate, so the radio's repeat at 155 arrives after a Becs event and must still
// find row 0: the comparison is with the gauge's own last event, not with the newest row.
TEST(KeyTimeline, CountsARepeatOfTheSameGaugesPreviousEvent) {
    KeyTimeline timeline(10);
    timeline.record("Com_AR3201", KEY_SPOILERS_SET, 16383, 100);
    timeline.record("Becs", KEY_SPOILERS_SET, 0, 101);
    timeline.record("Com_AR3201", KEY_SPOILERS_SET, 16383, 155);
    timeline.record("Becs", KEY_SPOILERS_SET, 0, 156);
    ASSERT_EQ(timeline.rows().size(), 2u);
    EXPECT_EQ(timeline.rows()[0].gauge, "Com_AR3201");
    // The count includes the first occurrence, so a row starts at 1 and one repeat makes it 2.
    EXPECT_EQ(timeline.rows()[0].repeats, 2u);
    EXPECT_EQ(timeline.rows()[0].first_ms, 100u);
    EXPECT_EQ(timeline.rows()[0].last_ms, 155u);
    EXPECT_EQ(timeline.rows()[1].gauge, "Becs");
    EXPECT_EQ(timeline.rows()[1].repeats, 2u);
    // Four calls, but only the two that opened a row count.
    EXPECT_EQ(timeline.rows_recorded(), 2u);
}

TEST(KeyTimeline, StartsANewRowWhenTheValueOrEventChanges) {
    KeyTimeline timeline(10);
    timeline.record("Com_AR3201", KEY_SPOILERS_SET, 16383, 0);
    timeline.record("Com_AR3201", KEY_COM_RADIO_SET, 0x2150, 10);
    // Same event and value as at 0, yet a new row: the radio's KEY_COM_RADIO_SET at 10 is now its
    // previous event.
    timeline.record("Com_AR3201", KEY_SPOILERS_SET, 16383, 20);
    timeline.record("Becs", KEY_SPOILERS_SET, 0, 30);
    timeline.record("Becs", KEY_SPOILERS_SET, 16383, 40);
    ASSERT_EQ(timeline.rows().size(), 5u);
    for (size_t i = 0; i < timeline.rows().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(timeline.rows()[i].number, i + 1);
        EXPECT_EQ(timeline.rows()[i].repeats, 1u);
    }
}

TEST(KeyTimeline, DropsTheOldestRowsBeyondItsSize) {
    KeyTimeline timeline(3);
    // Each value differs from the last, so no call merges into a row and five rows compete for
    // three places.
    for (UINT32 value = 0; value < 5; ++value)
        timeline.record("Com_AR3201", KEY_COM_RADIO_SET, value, value);
    ASSERT_EQ(timeline.rows().size(), 3u);
    EXPECT_EQ(timeline.rows().front().value, 2u);
    EXPECT_EQ(timeline.rows().back().value, 4u);
    // Numbers run on when rows drop out: the rows left hold values 2 to 4 and the last is still
    // number 5.
    EXPECT_EQ(timeline.rows().back().number, 5u);
}

}  // namespace
