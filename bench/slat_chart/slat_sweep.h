// Sweeps the airspeed up and back down through the real slat gauge, one
// update cycle a step, for each flap band of the slat controller, and
// records the slat position it sends (KEY_SPOILERS_SET) at every speed.
//
// The gauge retracts the slats on rising speed only under a load factor
// above 1 and deploys them on falling speed only under one below 1, so the
// climb runs at `load_rising` (default 1.2 g) and the slowing at
// `load_falling` (default 0.8 g): with these the hysteresis loop shows.
#pragma once

#include <string>
#include <vector>

#include "bench/bench_panel.h"

struct SlatSweepSettings {
    double weight = 624.0;        // variable 351
    double load_rising = 1.2;     // variable 325 while the speed rises
    double load_falling = 0.8;    // variable 325 while it falls
    double max_speed_kt = 120.0;  // the top of the sweep
    double step_kt = 0.1;         // airspeed change per update cycle
};

struct FlapBand {
    const char *label;
    double flaps;  // variable 328 for the band
};
// Flaps 0, between 0 and 9000, above 9000.
extern const FlapBand FLAP_BANDS[3];

struct SweepPoint {
    double airspeed_kt;
    bool deployed;
};

struct BandSweep {
    FlapBand band;
    std::vector<SweepPoint> rising;   // 0 up to the top speed
    std::vector<SweepPoint> falling;  // the top speed down to 0
    // Where the slats moved: the first speed on the way up at which they
    // were retracted, the first on the way down at which they were deployed;
    // negative when they did not move.
    double retracted_at_kt = -1.0;
    double deployed_at_kt = -1.0;
};

// Places the slat gauge on the panel if it is not placed and runs the
// sweeps; the panel's flight variables are left as the last step set them.
bool sweep_slats(BenchPanel &panel, const SlatSweepSettings &settings,
                 std::vector<BandSweep> &sweeps, std::string &error);

// Checks the settings a user gave; false with what was expected.
bool check_sweep_settings(const SlatSweepSettings &settings, std::string &error);

// Loads the module into a panel of its own with a temporary profile, sweeps
// and writes the chart (slat_chart.h) to `path`; prints the switching
// speeds to `report` if given.
bool sweep_and_chart(const std::string &module_path, const SlatSweepSettings &settings,
                     const std::string &path, std::ostream *report, std::string &error);
