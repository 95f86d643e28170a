// Sweeps the airspeed up and back down through the real slat gauge, one
// update cycle a step, for each flap value, and records the slat position
// the host's spoiler handle holds after every step.
//
// The loop is closed as in flight: the gauge reads back, as
// SPOILERS_HANDLE_POS, the position its own KEY_SPOILERS_SET set. Slats that
// are out retract when the rising speed passes the rising threshold; slats
// that are in deploy when the falling speed drops below the falling one;
// otherwise they stay. That is the hysteresis the chart shows. The handle can
// be held at a fixed value instead, to study the gauge's comparison with 1
// directly.
//
// Where the slats moved between two steps, the threshold is then found to
// the last bit by bisection between those two speeds through the gauge
// itself.
#pragma once

#include <string>
#include <vector>

#include "bench/bench_panel.h"
#include "slats/slat_thresholds.h"  // ONE_G: G_FORCE at 1 g

struct SlatSweepSettings {
    double g_force = 1.0;                       // G_FORCE = 624 x this
    std::vector<double> flaps = {0, 4500, 12000};  // FLAPS_HANDLE_POS, one band each
    double max_speed_kt = 120.0;                // the top of the sweep
    double step_kt = 0.1;                       // airspeed change per update cycle
    bool hold_handle = false;                   // false: the loop is closed
    double held_handle = 0.0;                   // SPOILERS_HANDLE_POS while held
};

inline constexpr size_t MAX_FLAP_VALUES = 6;
inline constexpr double MAX_G_FORCE = 100.0;          // g
inline constexpr double MAX_SWEEP_SPEED_KT = 1000.0;
inline constexpr double MIN_SWEEP_STEP_KT = 0.01;     // and so the lowest top speed

// What the Part's table makes of a flap value: "0 < F < 9000" and the like.
std::string flap_band_text(double flaps);

struct SweepPoint {
    double airspeed_kt;
    bool deployed;
};

// Where the slats moved on one sweep.
struct SlatMove {
    bool moved = false;
    double from_kt = 0.0;  // the step before
    double at_kt = 0.0;    // the first step at which they had moved
    // The speed where they move, between the two steps; NaN where no
    // threshold moved them but the turn of the speed: on the steady step at
    // the top (the speed stopped rising), or at any speed past the step
    // before.
    double threshold_kt = 0.0;
    bool at_threshold() const;
    bool on_steady_step() const;
};

struct BandSweep {
    double flaps = 0.0;
    std::vector<SweepPoint> rising;   // 0 up to the top speed
    std::vector<SweepPoint> falling;  // the top speed down to 0
    SlatMove retracted;  // the first retraction on the way up
    SlatMove deployed;   // the first deployment on the way down
};

// Places the slat gauge on the panel if it is not placed and runs the
// sweeps; the panel's flight variables are left as the last probe set them.
bool sweep_slats(BenchPanel &panel, const SlatSweepSettings &settings,
                 std::vector<BandSweep> &sweeps, std::string &error);

// Checks the settings a user gave; false with what was expected.
bool check_sweep_settings(const SlatSweepSettings &settings, std::string &error);

// A move in words: "retracts rising past 78.294 kt", "deploys as the speed
// stops rising at 120.0 kt"; and its step: "at the 78.3 kt step".
std::string move_words(const SlatMove &move, bool rising);
std::string step_words(const SlatMove &move);

// How a sweep went, in words: "retracts rising past 78.294 kt (at the
// 78.3 kt step)", "stays deployed rising up to 50 kt".
std::string rising_text(const BandSweep &sweep, const SlatSweepSettings &settings);
std::string falling_text(const BandSweep &sweep);

// Loads the module into a panel of its own with a temporary profile, sweeps
// and writes the chart (slat_chart.h) to `path`; prints where the slats
// moved to `report` if given. With `created_folder`, a missing folder of
// `path` is made once the chart is drawn, so a module that cannot be used
// leaves none behind, and *created_folder tells whether it was made.
bool sweep_and_chart(const std::string &module_path, const SlatSweepSettings &settings,
                     const std::string &path, std::ostream *report, std::string &error,
                     bool *created_folder = nullptr);
