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

// "0,4500,12000" as numbers.
bool read_flap_values(const std::string &text, std::vector<double> &flaps, std::string &error) {
    // The settings arrive holding the default values, so the list is emptied first: the values
    // given replace the defaults rather than follow them.
    flaps.clear();
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos
                                                                        : comma - start);
        char *end = nullptr;
        double value = std::strtod(item.c_str(), &end);
        // Each test catches a different slip: an empty item comes from "0,,4500", a leftover
        // character from "45x" or a space before a comma, and strtod itself accepts "inf" and
        // "nan". The size is tested before the value is added, so six values pass and the seventh
        // is refused.
        if (item.empty() || *end || !std::isfinite(value) || flaps.size() == MAX_FLAP_VALUES) {
            error = "expected 1 to 6 numbers separated by commas after --flaps, found '" + text +
                    "'";
            return false;
        }
        flaps.push_back(value);
        // Leaving here, and not when the text runs out, gives "0," one more round: start is then
        // 2, the length of the text, substr returns an empty item, and the trailing comma is
        // refused.
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// What --step takes once the top speed is known.
std::string step_range_text(double max_speed_kt) {
    // With the default top speed this ends in "(120 kt)".
    char text[96];
    std::snprintf(text, sizeof text, "a speed step from 0.01 kt up to the top speed (%g kt)",
                  max_speed_kt);
    return text;
}

// What slats takes, read into the sweep's settings.
CommandRows slats_rows(SlatSweepSettings &settings) {
    // Static, so these limits outlive this call: the readers built from them below run after the
    // rows are returned.
    static const double NO_LIMIT = HUGE_VAL, NO_FLOOR = -HUGE_VAL, NO_G_FORCE = 0,
                        G_FORCE_LIMIT = MAX_G_FORCE, STEP_FLOOR = MIN_SWEEP_STEP_KT,
                        TOP_SPEED_LIMIT = MAX_SWEEP_SPEED_KT;
    // The help quotes a fresh settings object, not the one being filled in, so it shows the
    // built-in defaults whatever `settings` holds. The --flaps default and the limits in the
    // messages are written out by hand below and have to follow the header.
    const SlatSweepSettings defaults;
    char numbers[3][32];
    std::snprintf(numbers[0], sizeof numbers[0], "%g", defaults.g_force);
    std::snprintf(numbers[1], sizeof numbers[1], "%g", defaults.max_speed_kt);
    std::snprintf(numbers[2], sizeof numbers[2], "%g", defaults.step_kt);
    // Wraps a constant message as a function, the form --step needs because its message depends on
    // another option. Only the pointer is captured, so pass string literals.
    auto fixed = [](const char *text) { return [text] { return std::string(text); }; };
    return {"slats",
            "usage: panelbench slats [--g-force G] [--flaps F,F,...] [--hold-handle POS]\n"
            "                        [--max-speed KT] [--step KT] [--out slats.svg] [--module FILE]\n\n"
            "Sweeps the airspeed from 0 up to the top speed and back down, one update cycle a\n"
            "step, through the real slat gauge for each flap value, and charts the slat\n"
            "position against airspeed. The loop is closed as in flight: the gauge moves the\n"
            "slats with KEY_SPOILERS_SET (0 retracted, 16383 deployed) and reads the position\n"
            "back as SPOILERS_HANDLE_POS (325). Slats that are out retract when the rising\n"
            "speed passes the rising threshold, slats that are in deploy when the falling speed\n"
            "drops below the falling one, and otherwise they stay: the chart shows that\n"
            "hysteresis, with each threshold's exact value beside the step where they moved.\n\n",
            {
                {"--g-force", "G", std::string("the load factor: G_FORCE (351) = 624 x G (default ") +
                                       numbers[0] + ")",
                 number("--g-force", NO_G_FORCE, G_FORCE_LIMIT, fixed("a G force from 0 to 100 g"),
                        settings.g_force)},
                {"--flaps", "F,F,...", "FLAPS_HANDLE_POS (328) values, one strip each, 1 to 6\n"
                                       "(default 0,4500,12000)",
                 [&settings](const std::string &text, std::string &error) {
                     return read_flap_values(text, settings.flaps, error);
                 }},
                {"--hold-handle", "POS", "hold SPOILERS_HANDLE_POS at POS instead of closing the loop\n"
                                         "(above 1 reads as out, below 1 as in)",
                 [&settings](const std::string &text, std::string &error) {
                     // The flag is separate from the value because 0 is a position that can be
                     // held: "--hold-handle 0" is not the same as leaving the option out, which
                     // closes the loop.
                     settings.hold_handle = true;
                     return number("--hold-handle", NO_FLOOR, NO_LIMIT,
                                   [] { return std::string("a number"); }, settings.held_handle)(text, error);
                 }},
                {"--max-speed", "KT", std::string("top of the sweep (default ") + numbers[1] + ")",
                 number("--max-speed", STEP_FLOOR, TOP_SPEED_LIMIT,
                        fixed("a top speed from 0.01 to 1000 kt"), settings.max_speed_kt)},
                {"--step", "KT", std::string("airspeed change a cycle (default ") + numbers[2] + ")",
                 number("--step", STEP_FLOOR, settings.max_speed_kt,
                        [&settings] { return step_range_text(settings.max_speed_kt); },
                        settings.step_kt)},
                {"--out", "FILE", "the chart, SVG or PNG by its ending (default slats.svg); a\n"
                                  "missing folder is created, with a line saying so", nullptr},
                {"--module", "FILE", std::string("the gauge module (default: ") +
                                         default_module_path() + ")", nullptr},
            },
            21, ""};
}

}  // namespace

// The settings live here because the rows write into them by reference. Bad options and a bad file
// ending are turned away before the module is loaded; the sweep, the drawing and the writing all
// happen inside sweep_and_chart.
int slats_command(int argc, char **argv) {
    CommandLine line;
    std::string error;
    SlatSweepSettings settings;
    // A code of 0 or more ends the command at once; a negative one means carry on with the options
    // read.
    if (int code = start_command(slats_rows(settings), argc, argv, line); code >= 0) return code;
    if (!line.positional.empty())
        return usage_error("slats", "unexpected argument '" + line.positional[0] + "'");
    // Looks at the options together once all are read: a step of 0.5 kt under a top speed of 0.2
    // kt is refused in whichever order they came. sweep_slats makes the same check, but only once
    // the module is open.
    if (!check_sweep_settings(settings, error)) return usage_error("slats", error);
    std::string out = line.get("--out", "slats.svg");
    bool known_ending = false;
    // The returned format is not needed here, only whether the ending is known; sweep_and_chart
    // asks again for the format. Asking first lets the message name --out.
    chart_is_png(out, known_ending);
    if (!known_ending)
        return report_error("slats",
                            "expected --out FILE ending in .svg or .png, found '" + out + "'");
    // Passing this flag is also what permits sweep_and_chart to make a missing folder; given a
    // null pointer it would not try.
    bool created = false;
    if (!sweep_and_chart(line.get("--module", default_module_path()), settings, out, &std::cout,
                         error, &created))
        return report_error("slats", error);
    if (created)
        std::printf("%s\n",
                    printable_text(created_folder_note(
                                       std::filesystem::path(out).parent_path().string()))
                        .c_str());
    // The sweep lines went out through std::cout and these through printf; they appear in order as
    // long as the two streams stay synchronised, which is the default.
    std::printf("Wrote %s\n", printable_text(out).c_str());
    return 0;
}
