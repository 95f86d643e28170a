// The panel session's clock: a live action's time lies where a scenario
// action also follows exactly the cycles run, as near the wall clock as
// that allows, never before the action before; opened again, the session
// starts a new count after every time given, and its timeline goes on.
#include <gtest/gtest.h>

#include "bench/bench_panel.h"
#include "bench/session/update_cycles.h"
#include "bench/session/panel_session.h"

namespace {

struct ClockStep {
    int cycles;        // cycles run first
    uint64_t wall_ms;  // then an action at this panel time
    uint64_t time_ms;  // the time it takes, from the count's start at 1000
    const char *why;
};

class PanelSessionClockTest : public ::testing::Test {
protected:
    void SetUp() override { profile_ = make_temporary_folder("panel-session-clock"); }
    void TearDown() override { remove_folder(profile_); }
    void open(uint64_t start_ms) {
        std::string error;
        ASSERT_TRUE(session_.open(default_module_path(), profile_, error, start_ms)) << error;
        ASSERT_TRUE(session_.apply(action_at(0, Place{SLAT_GAUGE_NAME}), error)) << error;
    }

    std::string profile_;
    PanelSession session_{TimelineViews{nullptr, true, 10}};
};

TEST_F(PanelSessionClockTest, AnActionTakesATimeAfterExactlyTheCyclesRun) {
    static const ClockStep STEPS[] = {
        {1, 1000, 1, "the wall clock at the last cycle: just after it"},
        {0, 1030, 30, "within the window: the wall clock"},
        {0, 1020, 30, "the wall clock behind: not before the action before"},
        {0, 1200, 55, "the wall clock ahead of the cycles: before the next cycle"},
        {9, 1540, 540, "ten cycles run: within 501..555"},
        {0, 1300, 540, "far behind: the time before"},
        {8, 900, 945, "eighteen run, the wall clock before the count: after cycle 17 (944.4 ms)"},
    };
    open(1000);
    uint64_t last = 0;
    for (const ClockStep &step : STEPS) {
        SCOPED_TRACE(step.why);
        for (int i = 0; i < step.cycles; ++i) {
            session_.run_cycle();
            EXPECT_GE(session_.now_ms(), last);
            last = session_.now_ms();
        }
        uint64_t cycles = session_.cycles();
        uint64_t time = session_.take_action_time(step.wall_ms);
        EXPECT_EQ(time, step.time_ms);
        EXPECT_EQ(session_.cycles(), cycles);
        EXPECT_EQ(cycles_before(time), session_.cycles());
        EXPECT_EQ(session_.now_ms(), time);
        EXPECT_EQ(session_.panel_ms(), 1000u + time);
        last = time;
    }
}

TEST_F(PanelSessionClockTest, ANewCountStartsAfterEveryTimeGivenAndTheRowsGoOn) {
    open(100);
    for (int i = 0; i < 20; ++i) session_.run_cycle();
    uint64_t time = session_.take_action_time(100000);  // the wall clock far ahead
    uint64_t rows = session_.timeline().rows().rows_recorded();
    ASSERT_GT(rows, 0u);
    open(200);  // a wall clock behind the times given
    EXPECT_EQ(session_.start_ms(), 100 + time + 1);
    EXPECT_EQ(session_.cycles(), 0u);
    EXPECT_EQ(session_.now_ms(), 0u);
    EXPECT_EQ(session_.timeline().rows().rows_recorded(), rows);
    open(5000000);
    EXPECT_EQ(session_.start_ms(), 5000000u);
}

}  // namespace
