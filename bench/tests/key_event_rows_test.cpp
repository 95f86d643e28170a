// The key-event timeline: one row per event, an event with the value its
// gauge last sent it with counted on that row.
#include "bench/session/key_event_rows.h"

#include <gtest/gtest.h>

namespace {

// Repeats are looked for per gauge, not against the row recorded last: the two gauges alternate
// here, so a check against the last row alone would give four rows instead of two.
TEST(KeyEventRows, CountsARepeatOfTheSameGaugesPreviousEvent) {
    KeyEventRows timeline(10);
    timeline.record("Com_AR3201", KEY_SPOILERS_SET, 16383, 100);
    timeline.record("Becs", KEY_SPOILERS_SET, 0, 101);
    timeline.record("Com_AR3201", KEY_SPOILERS_SET, 16383, 155);
    timeline.record("Becs", KEY_SPOILERS_SET, 0, 156);
    ASSERT_EQ(timeline.rows().size(), 2u);
    EXPECT_EQ(timeline.rows()[0].gauge, "Com_AR3201");
    EXPECT_EQ(timeline.rows()[0].repeats, 2u);
    EXPECT_EQ(timeline.rows()[0].first_ms, 100u);
    EXPECT_EQ(timeline.rows()[0].last_ms, 155u);
    EXPECT_EQ(timeline.rows()[1].gauge, "Becs");
    EXPECT_EQ(timeline.rows()[1].repeats, 2u);
    // Counts rows started, not calls to record: four calls made two rows.
    EXPECT_EQ(timeline.rows_recorded(), 2u);
}

// One expected row. The row's number is not listed, since it follows from the position in the
// table.
struct RowCase {
    const char *gauge;
    ID32 id;
    UINT32 value;
    uint64_t repeats;
};

// The row an event folds into is the latest one with the same gauge and id, and it must hold the
// same value. Becs sends spoilers 0, 16383, 0 and gets three rows, because at 50 ms its latest
// spoilers row holds 16383, although an older one holds 0.
TEST(KeyEventRows, FoldsPerGaugeAndEventAndStartsANewRowWhenTheValueChanges) {
    KeyEventRows timeline(10);
    timeline.record("Com_AR3201", KEY_SPOILERS_SET, 16383, 0);
    timeline.record("Com_AR3201", KEY_COM_RADIO_SET, 0x2150, 10);
    timeline.record("Com_AR3201", KEY_SPOILERS_SET, 16383, 20);  // past the COM event
    timeline.record("Becs", KEY_SPOILERS_SET, 0, 30);
    timeline.record("Becs", KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE, 0, 31);
    timeline.record("Becs", KEY_SPOILERS_SET, 16383, 40);
    timeline.record("Becs", KEY_SPOILERS_SET, 0, 50);  // back to 0: a new row
    // Folds into the very first row, past the five rows started since: its repeats become 3 and
    // its last_ms 60, while first_ms stays 0.
    timeline.record("Com_AR3201", KEY_SPOILERS_SET, 16383, 60);
    static const RowCase ROWS[] = {
        {"Com_AR3201", KEY_SPOILERS_SET, 16383, 3},
        {"Com_AR3201", KEY_COM_RADIO_SET, 0x2150, 1},
        {"Becs", KEY_SPOILERS_SET, 0, 1},
        {"Becs", KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE, 0, 1},
        {"Becs", KEY_SPOILERS_SET, 16383, 1},
        {"Becs", KEY_SPOILERS_SET, 0, 1},
    };
    ASSERT_EQ(timeline.rows().size(), std::size(ROWS));
    for (size_t i = 0; i < std::size(ROWS); ++i) {
        SCOPED_TRACE(i);
        const TimelineRow &row = timeline.rows()[i];
        EXPECT_EQ(row.number, i + 1);
        EXPECT_EQ(row.gauge, ROWS[i].gauge);
        EXPECT_EQ(row.id, ROWS[i].id);
        EXPECT_EQ(row.value, ROWS[i].value);
        EXPECT_EQ(row.repeats, ROWS[i].repeats);
    }
    EXPECT_EQ(timeline.rows()[0].first_ms, 0u);
    EXPECT_EQ(timeline.rows()[0].last_ms, 60u);
}

// Five different values make five rows; a size of 3 keeps values 2, 3 and 4. Numbers are not given
// out again after a drop, so the last row is still number 5.
TEST(KeyEventRows, DropsTheOldestRowsBeyondItsSize) {
    KeyEventRows timeline(3);
    for (UINT32 value = 0; value < 5; ++value)
        timeline.record("Com_AR3201", KEY_COM_RADIO_SET, value, value);
    ASSERT_EQ(timeline.rows().size(), 3u);
    EXPECT_EQ(timeline.rows().front().value, 2u);
    EXPECT_EQ(timeline.rows().back().value, 4u);
    EXPECT_EQ(timeline.rows().back().number, 5u);
}

}  // namespace
