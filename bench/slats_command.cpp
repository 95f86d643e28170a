// `panelbench slats`: the slat gauge's airspeed sweep as a chart.
#include <cstdio>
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
    {"--weight", true},    {"--load", true}, {"--load-down", true}, {"--max-speed", true},
    {"--step", true},      {"--out", true},  {"--module", true}};

void print_slats_help() {
    SlatSweepSettings defaults;
    std::printf(
        "usage: panelbench slats [--weight W] [--load G] [--load-down G] [--max-speed KT]\n"
        "                        [--step KT] [--out slats.svg] [--module FILE]\n\n"
        "Sweeps the airspeed from 0 up to the top speed and back down, one update cycle a\n"
        "step, through the real slat gauge for each flap band (flaps 0, 4500 and 12000),\n"
        "and charts the slat position against airspeed with the speeds where it changed.\n"
        "The slats retract on rising speed only under a load above 1 g and deploy on\n"
        "falling speed only under one below 1 g, so the sweep up runs at --load and the\n"
        "sweep down at --load-down.\n\n"
        "  --weight W      variable 351 (default %g)\n"
        "  --load G        variable 325 on the way up (default %g)\n"
        "  --load-down G   variable 325 on the way down (default 2 - the --load value)\n"
        "  --max-speed KT  top of the sweep (default %g)\n"
        "  --step KT       airspeed change a cycle (default %g)\n"
        "  --out FILE      the chart, SVG or PNG by its ending (default slats.svg); a\n"
        "                  missing folder is created, with a line saying so\n"
        "  --module FILE   the gauge module (default: %s)\n",
        defaults.weight, defaults.load_rising, defaults.max_speed_kt, defaults.step_kt,
        default_module_path());
}

}  // namespace

int slats_command(int argc, char **argv) {
    CommandLine line;
    std::string error;
    SlatSweepSettings settings;
    bool usable = parse_command_line(argc, argv, SLATS_OPTIONS, line, error) &&
                  option_double(line, "--weight", settings.weight, error) &&
                  option_double(line, "--load", settings.load_rising, error) &&
                  option_double(line, "--max-speed", settings.max_speed_kt, error) &&
                  option_double(line, "--step", settings.step_kt, error);
    settings.load_falling = 2.0 - settings.load_rising;
    usable = usable && option_double(line, "--load-down", settings.load_falling, error);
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
    std::string folder = std::filesystem::path(out).parent_path().string();
    bool created = false;
    if (!folder.empty() && !make_output_folder(folder, created, error))
        return report_error("slats", error);
    if (created) std::printf("%s\n", printable_text(created_folder_note(folder)).c_str());
    std::fflush(stdout);
    if (!sweep_and_chart(line.get("--module", default_module_path()), settings, out, &std::cout,
                         error))
        return report_error("slats", error);
    std::printf("Wrote %s\n", printable_text(out).c_str());
    return 0;
}
