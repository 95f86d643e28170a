#include "bench/slat_chart/slat_sweep.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "bench/output_file.h"
#include "bench/slat_chart/slat_chart.h"

const FlapBand FLAP_BANDS[3] = {
    {"flaps 0",                         0.0},
    {"flaps 4500 (between 0 and 9000)", 4500.0},
    {"flaps 12000 (above 9000)",        12000.0},
};

namespace {

const UINT32 SLATS_RETRACTED_VALUE = 0;
const double SETTLED_LOAD = 1.0;  // neither rising nor falling rule applies
const int SETTLING_CYCLES = 2;
const double MAX_SWEEP_SPEED_KT = 1000.0;
const double MIN_SWEEP_STEP_KT = 0.01;

// One update cycle of the slat gauge at that speed and load; true when the
// gauge sent the slats out.
bool cycle_at(BenchPanel &panel, double airspeed_kt, double load) {
    panel.host.clear_key_events();
    panel.host.set_variable(AIRSPEED, airspeed_kt);
    panel.host.set_variable(SPOILERS_HANDLE_POS, load);
    panel.host.cycle(*panel.slats);
    const std::vector<KeyEvent> &events = panel.host.key_events();
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->id == KEY_SPOILERS_SET) return it->value != SLATS_RETRACTED_VALUE;
    return false;
}

void sweep_band(BenchPanel &panel, const SlatSweepSettings &settings, BandSweep &sweep) {
    panel.host.set_variable(FLAPS_HANDLE_POS, sweep.band.flaps);
    panel.host.set_variable(G_FORCE, settings.weight);
    for (int i = 0; i < SETTLING_CYCLES; ++i) cycle_at(panel, 0.0, SETTLED_LOAD);
    long steps = std::lround(settings.max_speed_kt / settings.step_kt);
    for (long i = 0; i <= steps; ++i) {
        double speed = i * settings.step_kt;
        bool deployed = cycle_at(panel, speed, settings.load_rising);
        if (!deployed && sweep.retracted_at_kt < 0 && !sweep.rising.empty() &&
            sweep.rising.back().deployed)
            sweep.retracted_at_kt = speed;
        sweep.rising.push_back({speed, deployed});
    }
    for (long i = steps; i >= 0; --i) {
        double speed = i * settings.step_kt;
        bool deployed = cycle_at(panel, speed, settings.load_falling);
        bool was_retracted = sweep.falling.empty() ? !sweep.rising.back().deployed
                                                   : !sweep.falling.back().deployed;
        if (deployed && was_retracted && sweep.deployed_at_kt < 0) sweep.deployed_at_kt = speed;
        sweep.falling.push_back({speed, deployed});
    }
}

}  // namespace

bool check_sweep_settings(const SlatSweepSettings &settings, std::string &error) {
    if (!(settings.weight > 0 && std::isfinite(settings.weight))) {
        error = "expected a weight above 0";
        return false;
    }
    if (!std::isfinite(settings.load_rising) || !std::isfinite(settings.load_falling)) {
        error = "expected a finite load factor";
        return false;
    }
    if (!(settings.max_speed_kt > 0 && settings.max_speed_kt <= MAX_SWEEP_SPEED_KT)) {
        error = "expected a top speed above 0 and at most 1000 kt";
        return false;
    }
    if (!(settings.step_kt >= MIN_SWEEP_STEP_KT && settings.step_kt <= settings.max_speed_kt)) {
        error = "expected a speed step from 0.01 kt up to the top speed";
        return false;
    }
    return true;
}

bool sweep_slats(BenchPanel &panel, const SlatSweepSettings &settings,
                 std::vector<BandSweep> &sweeps, std::string &error) {
    if (!check_sweep_settings(settings, error)) return false;
    if (!panel.slats && !place_or_set_up(panel, SLAT_GAUGE_NAME)) {
        error = std::string("the module has no gauge ") + SLAT_GAUGE_NAME;
        return false;
    }
    sweeps.clear();
    for (const FlapBand &band : FLAP_BANDS) {
        BandSweep sweep;
        sweep.band = band;
        sweep_band(panel, settings, sweep);
        sweeps.push_back(std::move(sweep));
    }
    return true;
}

bool sweep_and_chart(const std::string &module_path, const SlatSweepSettings &settings,
                     const std::string &path, std::ostream *report, std::string &error) {
    bool known = false;
    bool as_png = chart_is_png(path, known);
    if (!known) {
        error = "expected a chart file ending in .svg or .png, found '" + path + "'";
        return false;
    }
    std::vector<BandSweep> sweeps;
    std::string profile;
    bool swept = false;
    if (make_temporary_folder("panelbench-profile", profile, error)) {
        BenchPanel panel;
        swept = open_bench_panel(panel, module_path, profile, error) &&
                sweep_slats(panel, settings, sweeps, error);
    }
    remove_folder(profile);
    std::string bytes;
    if (!swept || !draw_slat_chart(sweeps, settings, as_png, bytes, error) ||
        !write_file_atomically(path, bytes, error))
        return false;
    for (const BandSweep &sweep : sweeps)
        if (report) {
            char line[160];
            std::snprintf(line, sizeof line, "  %-32s retracted at %.1f kt rising, deployed at %.1f kt falling\n",
                          sweep.band.label, sweep.retracted_at_kt, sweep.deployed_at_kt);
            *report << line;
        }
    return true;
}
