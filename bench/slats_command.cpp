// `panelbench slats`: the slat gauge's airspeed sweep as a chart.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "bench/bench_panel.h"
#include "bench/command_line.h"
#include "bench/commands.h"
#include "bench/output_file.h"
#include "bench/printable_text.h"
#include "bench/slat_chart/slat_chart.h"
#include "bench/slat_chart/slat_sweep.h"

namespace {

const std::vector<OptionSpec> SLATS_OPTIONS = {
    {"--g-force", true}, {"--flaps", true}, {"--hold-handle", true}, {"--max-speed", true},
    {"--step", true},    {"--out", true},   {"--module", true}};

void print_slats_help() {
    SlatSweepSettings defaults;
    std::printf(
        "usage: panelbench slats [--g-force G] [--flaps F,F,...] [--hold-handle POS]\n"
        "                        [--max-speed KT] [--step KT] [--out slats.svg] [--module FILE]\n\n"
        "Sweeps the airspeed from 0 up to the top speed and back down, one update cycle a\n"
        "step, through the real slat gauge for each flap value, and charts the slat\n"
        "position against airspeed. The loop is closed as in flight: the gauge moves the\n"
        "slats with KEY_SPOILERS_SET (0 retracted, 16383 deployed) and reads the position\n"
        "back as SPOILERS_HANDLE_POS (325). Slats that are out retract when the rising\n"
        "speed passes the rising threshold, slats that are in deploy when the falling speed\n"
        "drops below the falling one, and otherwise they stay: the chart shows that\n"
        "hysteresis, with each threshold's exact value beside the step where they moved.\n\n"
        "  --g-force G        the load factor: G_FORCE (351) = 624 x G (default %g)\n"
        "  --flaps F,F,...    FLAPS_HANDLE_POS (328) values, one strip each, 1 to 6\n"
        "                     (default 0,4500,12000)\n"
        "  --hold-handle POS  hold SPOILERS_HANDLE_POS at POS instead of closing the loop\n"
        "                     (above 1 reads as out, below 1 as in)\n"
        "  --max-speed KT     top of the sweep (default %g)\n"
        "  --step KT          airspeed change a cycle (default %g)\n"
        "  --out FILE         the chart, SVG or PNG by its ending (default slats.svg); a\n"
        "                     missing folder is created, with a line saying so\n"
        "  --module FILE      the gauge module (default: %s)\n",
        defaults.g_force, defaults.max_speed_kt, defaults.step_kt, default_module_path());
}

// "0,4500,12000" as numbers.
bool read_flap_values(const CommandLine &line, std::vector<double> &flaps, std::string &error) {
    if (!line.has("--flaps")) return true;
    std::string text = line.get("--flaps", "");
    flaps.clear();
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos
                                                                        : comma - start);
        char *end = nullptr;
        double value = std::strtod(item.c_str(), &end);
        if (item.empty() || *end || !std::isfinite(value) || flaps.size() == MAX_FLAP_VALUES) {
            error = "expected 1 to 6 numbers separated by commas after --flaps, found '" + text +
                    "'";
            return false;
        }
        flaps.push_back(value);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// What --step takes once the top speed is known.
std::string step_range_text(double max_speed_kt) {
    char text[96];
    std::snprintf(text, sizeof text, "a speed step from 0.01 kt up to the top speed (%g kt)",
                  max_speed_kt);
    return text;
}

}  // namespace

int slats_command(int argc, char **argv) {
    CommandLine line;
    std::string error;
    SlatSweepSettings settings;
    bool usable =
        parse_command_line(argc, argv, SLATS_OPTIONS, line, error) &&
        option_double(line, "--g-force", 0, MAX_G_FORCE, "a G force from 0 to 100 g",
                      settings.g_force, error) &&
        read_flap_values(line, settings.flaps, error) &&
        option_double(line, "--hold-handle", settings.held_handle, error) &&
        option_double(line, "--max-speed", MIN_SWEEP_STEP_KT, MAX_SWEEP_SPEED_KT,
                      "a top speed from 0.01 to 1000 kt", settings.max_speed_kt, error) &&
        option_double(line, "--step", MIN_SWEEP_STEP_KT, settings.max_speed_kt,
                      step_range_text(settings.max_speed_kt), settings.step_kt, error);
    settings.hold_handle = line.has("--hold-handle");
    if (usable && !line.positional.empty()) {
        error = "unexpected argument '" + line.positional[0] + "'";
        usable = false;
    }
    if (usable && !line.has("--help")) usable = check_sweep_settings(settings, error);
    if (!usable) return usage_error("slats", error);
    if (line.has("--help")) {
        print_slats_help();
        return 0;
    }
    std::string out = line.get("--out", "slats.svg");
    bool known_ending = false;
    chart_is_png(out, known_ending);
    if (!known_ending)
        return report_error("slats",
                            "expected --out FILE ending in .svg or .png, found '" + out + "'");
    bool created = false;
    if (!sweep_and_chart(line.get("--module", default_module_path()), settings, out, &std::cout,
                         error, &created))
        return report_error("slats", error);
    if (created)
        std::printf("%s\n",
                    printable_text(created_folder_note(
                                       std::filesystem::path(out).parent_path().string()))
                        .c_str());
    std::printf("Wrote %s\n", printable_text(out).c_str());
    return 0;
}
