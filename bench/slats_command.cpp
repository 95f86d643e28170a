// `panelbench slats`: the slat gauge's airspeed sweep as a chart.
#include <cstdio>
#include <iostream>

#include "bench/bench_panel.h"
#include "bench/command_line.h"
#include "bench/commands.h"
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
        "  --out FILE      the chart, SVG or PNG by its ending (default slats.svg)\n"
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
    if (!sweep_and_chart(line.get("--module", default_module_path()), settings, out, &std::cout,
                         error)) {
        std::fprintf(stderr, "panelbench slats: %s\n", error.c_str());
        return EXIT_USAGE;
    }
    std::printf("Wrote %s\n", out.c_str());
    return 0;
}
