// The slat sweep through the real slat gauge: the speeds where the slats
// move in each flap band, for a few weights and loads.
#include <cmath>

#include "bench/slat_chart/slat_chart.h"
#include "bench/slat_chart/slat_sweep.h"
#include "bench/tests/bench_panel_fixture.h"

namespace {

struct SweepCase {
    double weight;
    double load_rising;
    double load_falling;
    double max_speed_kt;
    double retracted_at_kt[3];  // per flap band: 0, 4500, 12000
    double deployed_at_kt[3];
    const char *name;
};

class SlatSweepTest : public BenchPanelTest {};

TEST_F(SlatSweepTest, SlatsMoveAtEachBandsThresholds) {
    // The thresholds 145/120, 134.33/116 and 105/105 km/h are 78.29/64.79,
    // 72.53/62.63 and 56.70/56.70 kt; the sweep steps 0.1 kt, so it sees the
    // first step beyond each.
    static const SweepCase CASES[] = {
        {624, 1.2, 0.8, 120, {78.3, 72.6, 56.7}, {64.7, 62.6, 56.6}, "reference weight"},
        {4 * 624, 1.2, 0.8, 200, {156.6, 145.1, 113.4}, {129.5, 125.2, 113.3},
         "four times the weight doubles the speeds"},
        {624, 1.0, 0.8, 120, {0.1, 0.1, 0.1}, {64.7, 62.6, 56.6},
         "1 g on the way up: retracted as soon as the speed rises"},
        {624, 1.2, 1.0, 120, {78.3, 72.6, 56.7}, {120, 120, 120},
         "1 g on the way down: out as soon as the speed stops rising"},
    };
    for (const SweepCase &c : CASES) {
        SCOPED_TRACE(c.name);
        SlatSweepSettings settings;
        settings.weight = c.weight;
        settings.load_rising = c.load_rising;
        settings.load_falling = c.load_falling;
        settings.max_speed_kt = c.max_speed_kt;
        std::vector<BandSweep> sweeps;
        std::string error;
        ASSERT_TRUE(sweep_slats(panel, settings, sweeps, error)) << error;
        ASSERT_EQ(sweeps.size(), 3u);
        for (size_t band = 0; band < 3; ++band) {
            SCOPED_TRACE(sweeps[band].band.label);
            EXPECT_NEAR(sweeps[band].retracted_at_kt, c.retracted_at_kt[band], 1e-6);
            EXPECT_NEAR(sweeps[band].deployed_at_kt, c.deployed_at_kt[band], 1e-6);
            EXPECT_TRUE(sweeps[band].rising.front().deployed) << "deployed standing still";
        }
    }
}

struct SettingsCase {
    SlatSweepSettings settings;
    const char *message;
};

TEST(SlatSweepSettingsTest, UnusableSettingsAreRefusedWithWhatWasExpected) {
    static const SettingsCase CASES[] = {
        {{0, 1.2, 0.8, 120, 0.1}, "expected a weight above 0"},
        {{624, NAN, 0.8, 120, 0.1}, "expected a finite load factor"},
        {{624, 1.2, 0.8, 0, 0.1}, "expected a top speed above 0 and at most 1000 kt"},
        {{624, 1.2, 0.8, 120, 0}, "expected a speed step from 0.01 kt up to the top speed"},
    };
    for (const SettingsCase &c : CASES) {
        SCOPED_TRACE(c.message);
        std::string error;
        EXPECT_FALSE(check_sweep_settings(c.settings, error));
        EXPECT_EQ(error, c.message);
    }
}

TEST(SlatChartTest, ChartFileEndingPicksTheFormat) {
    struct Ending {
        const char *path;
        bool known, png;
    };
    static const Ending ENDINGS[] = {
        {"slats.svg", true, false}, {"out/slats.png", true, true}, {"slats.pdf", false, false},
        {".png", false, false}};
    for (const Ending &e : ENDINGS) {
        SCOPED_TRACE(e.path);
        bool known = false;
        EXPECT_EQ(chart_is_png(e.path, known), e.png);
        EXPECT_EQ(known, e.known);
    }
}

}  // namespace
