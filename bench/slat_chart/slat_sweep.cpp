#include "bench/slat_chart/slat_sweep.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "bench/exact_number_text.h"
#include "bench/output_file.h"
#include "bench/slat_speeds.h"
#include "bench/slat_chart/slat_chart.h"

namespace {

const UINT32 SLATS_RETRACTED_VALUE = 0;
const int SETTLING_CYCLES = 2;
const int BISECTION_ROUNDS = 64;  // past the last bit of a double
const double SAME_SPEED_KT = 1e-9;
const double STEP_COUNT_ROUNDING = 1e-9;  // 120 / 0.1 is 1199.9999999999998

const int STEP_DECIMALS_AT_MOST = 6;

std::string knots_text(const char *format, double speed_kt) {
    char text[48];
    std::snprintf(text, sizeof text, format, speed_kt);
    return text;
}

// A step's speed with as many decimals as it has, one at least: 78.3,
// 72.54, 120.0; a step of 0.03 kt is not rounded to the tenth.
std::string step_speed_text(double speed_kt) {
    int decimals = 1;
    for (; decimals < STEP_DECIMALS_AT_MOST; ++decimals) {
        double scale = std::pow(10, decimals);
        if (std::fabs(std::round(speed_kt * scale) - speed_kt * scale) <= SAME_SPEED_KT * scale)
            break;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, speed_kt);
    return text;
}

// The slat position the gauge sent last since the key events were cleared.
bool sent_deployed(const PanelHost &host) {
    bool deployed = false;
    for (const KeyEvent &event : host.key_events())
        if (event.id == KEY_SPOILERS_SET) deployed = event.value != SLATS_RETRACTED_VALUE;
    return deployed;
}

// One update cycle of the slat gauge at that speed; true when the gauge
// sent the slats out (with the loop closed, the handle then shows it too).
bool cycle_at(BenchPanel &panel, double airspeed_kt) {
    panel.host.clear_key_events();
    panel.host.set_variable(AIRSPEED, airspeed_kt);
    panel.host.cycle(*panel.slats);
    return sent_deployed(panel.host);
}

// Whether the gauge, with the handle held at `handle`, moves the slats to
// `deployed` on a cycle at `to_kt` that follows a cycle at `from_kt`.
bool moves_at(BenchPanel &panel, double handle, double from_kt, double to_kt, bool deployed) {
    panel.host.set_variable(SPOILERS_HANDLE_POS, handle);
    cycle_at(panel, from_kt);
    return cycle_at(panel, to_kt) == deployed;
}

// A move between two different speeds: bisects between them for the speed
// where the gauge starts to move, with the handle as the gauge read it.
void find_threshold(BenchPanel &panel, SlatMove &move, double handle, bool deployed) {
    if (!move.moved) return;
    if (move.from_kt == move.at_kt) {
        move.threshold_kt = NAN;
        return;
    }
    double still = move.from_kt;  // side of the threshold where they do not move
    double moved = move.at_kt;
    for (int round = 0; round < BISECTION_ROUNDS; ++round) {
        double middle = still + (moved - still) / 2;
        if (middle == still || middle == moved) break;
        (moves_at(panel, handle, move.from_kt, middle, deployed) ? moved : still) = middle;
    }
    // Moved at any speed past the step before: no threshold, the turn of
    // the speed moved them.
    bool right_away = std::fabs(moved - move.from_kt) <= SAME_SPEED_KT;
    move.threshold_kt = right_away ? NAN : moved;
}

// The handle the gauge reads before each step: the held value, or the one
// the previous step left.
struct HandleMark {
    double before_retraction = 0.0;
    double before_deployment = 0.0;
};

// The speeds of a sweep from 0 up: a step apart, never past the top speed,
// and the top speed last where the steps do not land on it.
std::vector<double> sweep_speeds(const SlatSweepSettings &settings) {
    long steps = static_cast<long>(
        std::floor(settings.max_speed_kt / settings.step_kt + STEP_COUNT_ROUNDING));
    std::vector<double> speeds;
    for (long i = 0; i <= steps; ++i) speeds.push_back(i * settings.step_kt);
    if (settings.max_speed_kt - speeds.back() > SAME_SPEED_KT)
        speeds.push_back(settings.max_speed_kt);
    return speeds;
}

void sweep_band(BenchPanel &panel, const SlatSweepSettings &settings, BandSweep &sweep,
                HandleMark &mark) {
    panel.host.set_variable(FLAPS_HANDLE_POS, sweep.flaps);
    panel.host.set_variable(G_FORCE, settings.g_force * ONE_G);
    // Each band starts from the handle in, as the host starts, or held.
    panel.host.set_variable(SPOILERS_HANDLE_POS,
                            settings.hold_handle ? settings.held_handle : 0.0);
    if (!settings.hold_handle) panel.host.spoiler_handle().let_go();
    for (int i = 0; i < SETTLING_CYCLES; ++i) cycle_at(panel, 0.0);
    const std::vector<double> speeds = sweep_speeds(settings);
    for (double speed : speeds) {
        double handle = panel.host.variable(SPOILERS_HANDLE_POS);
        bool deployed = cycle_at(panel, speed);
        if (!deployed && !sweep.retracted.moved && !sweep.rising.empty() &&
            sweep.rising.back().deployed) {
            sweep.retracted = {true, sweep.rising.back().airspeed_kt, speed, 0.0};
            mark.before_retraction = handle;
        }
        sweep.rising.push_back({speed, deployed});
    }
    for (auto down = speeds.rbegin(); down != speeds.rend(); ++down) {
        double speed = *down;
        const SweepPoint &before =
            sweep.falling.empty() ? sweep.rising.back() : sweep.falling.back();
        double before_kt = before.airspeed_kt;
        bool was_retracted = !before.deployed;
        double handle = panel.host.variable(SPOILERS_HANDLE_POS);
        bool deployed = cycle_at(panel, speed);
        if (deployed && was_retracted && !sweep.deployed.moved) {
            sweep.deployed = {true, before_kt, speed, 0.0};
            mark.before_deployment = handle;
        }
        sweep.falling.push_back({speed, deployed});
    }
}

}  // namespace

bool SlatMove::at_threshold() const { return moved && !std::isnan(threshold_kt); }
bool SlatMove::on_steady_step() const { return moved && from_kt == at_kt; }

std::string flap_band_text(double flaps) {
    return "flaps " + exact_number_text(flaps) + " (" + flap_band_words(flaps) + ")";
}

bool check_sweep_settings(const SlatSweepSettings &settings, std::string &error) {
    auto refuse = [&error](const char *expected, double found) {
        char text[160];
        std::snprintf(text, sizeof text, "expected %s, found %g", expected, found);
        error = text;
        return false;
    };
    if (!(settings.g_force >= 0 && settings.g_force <= MAX_G_FORCE))
        return refuse("a G force from 0 to 100 g", settings.g_force);
    if (settings.flaps.empty() || settings.flaps.size() > MAX_FLAP_VALUES)
        return refuse("1 to 6 flap values", static_cast<double>(settings.flaps.size()));
    for (double flaps : settings.flaps)
        if (!std::isfinite(flaps)) return refuse("finite flap values", flaps);
    if (settings.hold_handle && !std::isfinite(settings.held_handle))
        return refuse("a finite spoiler handle position to hold", settings.held_handle);
    if (!(settings.max_speed_kt >= MIN_SWEEP_STEP_KT && settings.max_speed_kt <= MAX_SWEEP_SPEED_KT))
        return refuse("a top speed from 0.01 to 1000 kt", settings.max_speed_kt);
    if (!(settings.step_kt >= MIN_SWEEP_STEP_KT && settings.step_kt <= settings.max_speed_kt))
        return refuse("a speed step from 0.01 kt up to the top speed", settings.step_kt);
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
    std::vector<HandleMark> marks;
    for (double flaps : settings.flaps) {
        BandSweep sweep;
        sweep.flaps = flaps;
        marks.emplace_back();
        sweep_band(panel, settings, sweep, marks.back());
        sweeps.push_back(std::move(sweep));
    }
    // The probes hold the handle and jump about in speed: they come after
    // every sweep, so none of them sees their state.
    for (size_t i = 0; i < sweeps.size(); ++i) {
        panel.host.set_variable(FLAPS_HANDLE_POS, sweeps[i].flaps);
        find_threshold(panel, sweeps[i].retracted, marks[i].before_retraction, false);
        find_threshold(panel, sweeps[i].deployed, marks[i].before_deployment, true);
    }
    if (!settings.hold_handle) panel.host.spoiler_handle().let_go();
    return true;
}

std::string move_words(const SlatMove &move, bool rising) {
    const char *verb = rising ? "retracts" : "deploys";
    if (move.at_threshold())
        return std::string(verb) +
               knots_text(rising ? " rising past %.3f kt" : " falling below %.3f kt",
                          move.threshold_kt);
    if (move.on_steady_step())
        return std::string(verb) + " as the speed stops rising at " + step_speed_text(move.at_kt) +
               " kt";
    return std::string(verb) +
           (rising ? " as soon as the speed rises from " : " as soon as the speed falls from ") +
           step_speed_text(move.from_kt) + " kt";
}

std::string step_words(const SlatMove &move) {
    return "at the " + step_speed_text(move.at_kt) + " kt step";
}

namespace {

std::string sweep_words(const SlatMove &move, const std::vector<SweepPoint> &points, bool rising,
                        const std::string &still_words) {
    if (move.at_threshold()) return move_words(move, rising) + " (" + step_words(move) + ")";
    if (move.moved) return move_words(move, rising);
    bool out = !points.empty() && points.back().deployed;
    return std::string(out ? "stays deployed " : "stays retracted ") + still_words;
}

}  // namespace

std::string rising_text(const BandSweep &sweep, const SlatSweepSettings &settings) {
    return sweep_words(sweep.retracted, sweep.rising, true,
                       knots_text("rising up to %g kt", settings.max_speed_kt));
}

std::string falling_text(const BandSweep &sweep) {
    return sweep_words(sweep.deployed, sweep.falling, false, "falling down to 0 kt");
}

bool sweep_and_chart(const std::string &module_path, const SlatSweepSettings &settings,
                     const std::string &path, std::ostream *report, std::string &error,
                     bool *created_folder) {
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
    if (!swept || !draw_slat_chart(sweeps, settings, as_png, bytes, error)) return false;
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (created_folder && !folder.empty() && !make_output_folder(folder, *created_folder, error))
        return false;
    if (!write_file_atomically(path, bytes, error)) return false;
    if (report)
        for (const BandSweep &sweep : sweeps)
            *report << "  " << flap_band_text(sweep.flaps) << ": " << rising_text(sweep, settings)
                    << "; " << falling_text(sweep) << "\n";
    return true;
}
