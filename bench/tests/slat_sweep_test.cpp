// The slat sweep through the real slat gauge with the loop closed: where
// the slats move in each flap band, the thresholds found between the sweep
// steps, and what the sweep says where they do not move.
#include <cmath>

#include "bench/slat_chart/slat_sweep.h"
#include "bench/tests/bench_panel_fixture.h"

namespace {

// The Part's base speeds in km/h, to knots.
const double KT_PER_KMH = 0.539956803;
const double UP_CLEAN_KT = 145 * KT_PER_KMH;  // 78.294
const double DOWN_CLEAN_KT = 120 * KT_PER_KMH;  // 64.795
const double UP_PARTIAL_KT = double(134.33333f) * KT_PER_KMH;  // 72.534
const double DOWN_PARTIAL_KT = 116 * KT_PER_KMH;  // 62.635
const double FULL_FLAPS_KT = 105 * KT_PER_KMH;  // 56.695
const double STOPS_RISING = NAN;  // a move on the steady step at the top
const double RIGHT_AWAY = INFINITY;  // a move at any speed past the step before
const double NO_MOVE = -1;

// One row holds the settings of a sweep, the two moves expected from it and the words for them.
// Where the step is NO_MOVE the threshold beside it is not read, so those rows hold 0 there.
struct SweepCase {
    double flaps;
    double g_force;
    double held_handle;  // NAN: the loop closed
    double max_speed_kt;
    double retracted_at_kt;  // the step; NO_MOVE
    double retract_threshold_kt;
    double deployed_at_kt;
    double deploy_threshold_kt;
    const char *rising_words;
    const char *falling_words;
    const char *name;
};

class SlatSweepTest : public BenchPanelTest {};

// A move at a threshold, or at any speed past the step before, comes one
// step after that step; one on the steady step at the top, at its speed.
void expect_move(const SlatMove &move, double at_kt, double step_kt, double threshold_kt) {
    // A failed ASSERT leaves only this function, so the calling test still goes on to its other
    // checks.
    ASSERT_EQ(move.moved, at_kt != NO_MOVE);
    if (!move.moved) return;
    EXPECT_NEAR(move.at_kt, at_kt, 1e-9) << "the step where they had moved";
    if (std::isnan(threshold_kt)) {
        EXPECT_EQ(move.from_kt, move.at_kt);
        EXPECT_TRUE(std::isnan(move.threshold_kt)) << move.threshold_kt;
    } else if (std::isinf(threshold_kt)) {
        // The distance is taken without its sign because one helper serves both directions: rising
        // goes from 78.2 to 78.3, falling from 64.8 to 64.7.
        EXPECT_NEAR(std::fabs(move.from_kt - move.at_kt), step_kt, 1e-9) << "the step before";
        EXPECT_TRUE(std::isnan(move.threshold_kt)) << move.threshold_kt;
    } else {
        EXPECT_NEAR(std::fabs(move.from_kt - move.at_kt), step_kt, 1e-9) << "the step before";
        // The tolerance is far finer than the 0.1 kt step, so a sweep that gave the step itself as
        // the threshold would fail: 78.294 is 0.006 short of 78.3.
        EXPECT_NEAR(move.threshold_kt, threshold_kt, 1e-6);
    }
}

TEST_F(SlatSweepTest, SlatsMoveWhereTheLoopMovesThemAndEachThresholdIsFoundBetweenTwoSteps) {
    // Steps of 0.1 kt: the first step beyond each threshold.
    static const SweepCase CASES[] = {
        {0, 1.0, NAN, 120, 78.3, UP_CLEAN_KT, 64.7, DOWN_CLEAN_KT,
         "retracts rising past 78.294 kt (at the 78.3 kt step)",
         "deploys falling below 64.795 kt (at the 64.7 kt step)", "flaps 0 at 1 g"},
        {4500, 1.0, NAN, 120, 72.6, UP_PARTIAL_KT, 62.6, DOWN_PARTIAL_KT,
         "retracts rising past 72.534 kt (at the 72.6 kt step)",
         "deploys falling below 62.635 kt (at the 62.6 kt step)", "flaps 4500 at 1 g"},
        {12000, 1.0, NAN, 120, 56.7, FULL_FLAPS_KT, 56.6, FULL_FLAPS_KT,
         "retracts rising past 56.695 kt (at the 56.7 kt step)",
         "deploys falling below 56.695 kt (at the 56.6 kt step)", "flaps 12000 at 1 g"},
        {9000, 1.0, NAN, 120, 78.3, UP_CLEAN_KT, 64.7, DOWN_CLEAN_KT,
         "retracts rising past 78.294 kt (at the 78.3 kt step)",
         "deploys falling below 64.795 kt (at the 64.7 kt step)", "flaps exactly 9000: clean"},
        {0, 4.0, NAN, 200, 156.6, 2 * UP_CLEAN_KT, 129.5, 2 * DOWN_CLEAN_KT,
         "retracts rising past 156.587 kt (at the 156.6 kt step)",
         "deploys falling below 129.590 kt (at the 129.5 kt step)", "4 g doubles the speeds"},
        {0, 1.0, NAN, 50, NO_MOVE, 0, NO_MOVE, 0, "stays deployed rising up to 50 kt",
         "stays deployed falling down to 0 kt", "never fast enough to retract"},
        {0, 0.0, NAN, 120, NO_MOVE, 0, NO_MOVE, 0, "stays retracted rising up to 120 kt",
         "stays retracted falling down to 0 kt", "0 g: both thresholds are 0 kt"},
        {0, 1.0, 1.2, 120, 78.3, UP_CLEAN_KT, 120, STOPS_RISING,
         "retracts rising past 78.294 kt (at the 78.3 kt step)",
         "deploys as the speed stops rising at 120.0 kt", "handle held out: out when not rising"},
        {0, 1.0, 0.8, 120, 0.1, RIGHT_AWAY, 64.7, DOWN_CLEAN_KT,
         "retracts as soon as the speed rises from 0.0 kt",
         "deploys falling below 64.795 kt (at the 64.7 kt step)",
         "handle held in: out standing still, in as soon as the speed rises"},
    };
    for (const SweepCase &c : CASES) {
        SCOPED_TRACE(c.name);
        SlatSweepSettings settings;
        settings.flaps = {c.flaps};
        settings.g_force = c.g_force;
        // NaN in the row leaves the loop closed. It is still copied into held_handle, so the sweep
        // has to succeed with a NaN there while hold_handle is false.
        settings.hold_handle = !std::isnan(c.held_handle);
        settings.held_handle = c.held_handle;
        settings.max_speed_kt = c.max_speed_kt;
        std::vector<BandSweep> sweeps;
        std::string error;
        ASSERT_TRUE(sweep_slats(panel, settings, sweeps, error)) << error;
        ASSERT_EQ(sweeps.size(), 1u);
        const BandSweep &sweep = sweeps[0];
        expect_move(sweep.retracted, c.retracted_at_kt, settings.step_kt, c.retract_threshold_kt);
        expect_move(sweep.deployed, c.deployed_at_kt, settings.step_kt, c.deploy_threshold_kt);
        EXPECT_EQ(rising_text(sweep, settings), c.rising_words);
        EXPECT_EQ(falling_text(sweep), c.falling_words);
    }
}

// The settings are left at their defaults, so the steps and counts expected here depend on those
// defaults and have to change with them.
TEST_F(SlatSweepTest, EveryFlapValueGetsItsSweepInOrder) {
    SlatSweepSettings settings;
    std::vector<BandSweep> sweeps;
    std::string error;
    ASSERT_TRUE(sweep_slats(panel, settings, sweeps, error)) << error;
    // This has to stop the test on a mismatch: retract_steps has three entries, and the loop
    // indexes it by the number of sweeps.
    ASSERT_EQ(sweeps.size(), 3u);
    const double retract_steps[] = {78.3, 72.6, 56.7};
    for (size_t i = 0; i < sweeps.size(); ++i) {
        SCOPED_TRACE(flap_band_text(sweeps[i].flaps));
        EXPECT_EQ(sweeps[i].flaps, settings.flaps[i]);
        EXPECT_NEAR(sweeps[i].retracted.at_kt, retract_steps[i], 1e-9);
        EXPECT_TRUE(sweeps[i].rising.front().deployed) << "deployed standing still";
        // 120 kt in steps of 0.1 kt is 1200 steps, and the point at 0 kt makes 1201.
        EXPECT_EQ(sweeps[i].rising.size(), 1201u);
        EXPECT_EQ(sweeps[i].falling.size(), 1201u);
    }
}

// A step that does not land on the top speed once took the sweep a step
// past it (40, 80 for a top of 79), off the chart's axis.
TEST_F(SlatSweepTest, ASweepEndsAtTheTopSpeedWhereTheStepsDoNotLandOnIt) {
    SlatSweepSettings settings;
    settings.flaps = {0};
    settings.max_speed_kt = 79;
    settings.step_kt = 40;
    std::vector<BandSweep> sweeps;
    std::string error;
    ASSERT_TRUE(sweep_slats(panel, settings, sweeps, error)) << error;
    const BandSweep &sweep = sweeps[0];
    std::vector<double> rising, falling;
    for (const SweepPoint &point : sweep.rising) rising.push_back(point.airspeed_kt);
    for (const SweepPoint &point : sweep.falling) falling.push_back(point.airspeed_kt);
    EXPECT_EQ(rising, (std::vector<double>{0, 40, 79}));
    EXPECT_EQ(falling, (std::vector<double>{79, 40, 0}));
    EXPECT_EQ(sweep.retracted.at_kt, 79);
    EXPECT_NEAR(sweep.retracted.threshold_kt, UP_CLEAN_KT, 1e-6);
}

// Steps of 0.03 kt were once named to one decimal: "retracts rising past
// 72.534 kt (at the 72.5 kt step)", a step below the threshold it passed.
TEST_F(SlatSweepTest, AStepIsNamedWithTheDecimalsItHas) {
    SlatSweepSettings settings;
    settings.flaps = {4500};
    settings.step_kt = 0.03;
    std::vector<BandSweep> sweeps;
    std::string error;
    ASSERT_TRUE(sweep_slats(panel, settings, sweeps, error)) << error;
    EXPECT_EQ(rising_text(sweeps[0], settings),
              "retracts rising past 72.534 kt (at the 72.54 kt step)");
    EXPECT_EQ(falling_text(sweeps[0]), "deploys falling below 62.635 kt (at the 62.61 kt step)");
}

// A flap value is named as given: 9000.0001 was once "flaps 9000 (above
// 9000)", six digits of it, beside "flaps 9000 (exactly 9000)".
TEST(FlapBandTextTest, AFlapValueIsNamedWithEveryDigitItHas) {
    static const struct {
        double flaps;
        const char *text;
    } CASES[] = {
        {8999.9999, "flaps 8999.9999 (between 0 and 9000)"},
        {9000, "flaps 9000 (exactly 9000)"},
        {9000.0001, "flaps 9000.0001 (above 9000)"},
        {4500, "flaps 4500 (between 0 and 9000)"},
        {0.1, "flaps 0.1 (between 0 and 9000)"},
        {-16383, "flaps -16383 (0 or below)"},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(flap_band_text(c.flaps), c.text);
    }
}

struct SettingsCase {
    double g_force;
    std::vector<double> flaps;
    double held_handle;
    double max_speed_kt;
    double step_kt;
    const char *message;
};

// The order of the checks matters in one row: a top speed of 0 also leaves the 0.1 kt step above
// the top, and the message expected is the one for the top speed, so that check has to come before
// the step's.
TEST(SlatSweepSettingsTest, UnusableSettingsAreRefusedWithWhatWasExpected) {
    static const SettingsCase CASES[] = {
        {-0.5, {0}, 0, 120, 0.1, "expected a G force from 0 to 100 g, found -0.5"},
        {101, {0}, 0, 120, 0.1, "expected a G force from 0 to 100 g, found 101"},
        {1, {}, 0, 120, 0.1, "expected 1 to 6 flap values, found 0"},
        {1, {0, 1, 2, 3, 4, 5, 6}, 0, 120, 0.1, "expected 1 to 6 flap values, found 7"},
        {1, {0, INFINITY}, 0, 120, 0.1, "expected finite flap values, found inf"},
        {1, {0}, NAN, 120, 0.1, "expected a finite spoiler handle position to hold, found nan"},
        {1, {0}, 0, 0, 0.1, "expected a top speed from 0.01 to 1000 kt, found 0"},
        {1, {0}, 0, 120, 0,
         "expected a speed step from 0.01 kt up to the top speed, found 0"},
    };
    for (const SettingsCase &c : CASES) {
        SCOPED_TRACE(c.message);
        SlatSweepSettings settings;
        settings.g_force = c.g_force;
        settings.flaps = c.flaps;
        // Holding is on for every row so that the NaN handle counts as an error; the closed-loop
        // sweeps above carry a NaN with holding off and must succeed.
        settings.hold_handle = true;
        settings.held_handle = c.held_handle;
        settings.max_speed_kt = c.max_speed_kt;
        settings.step_kt = c.step_kt;
        std::string error;
        EXPECT_FALSE(check_sweep_settings(settings, error));
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
