// `panelbench render`: the radio face in a chosen state, as a PNG. The
// state is reached the way a pilot reaches it, through a scenario the
// command writes: the power knob turned up, the selector turned to the
// channel, the COM frequency set, and the face drawn some time after
// switch-on.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "bench/bench_panel.h"
#include "bench/command_line.h"
#include "bench/commands.h"
#include "bench/face_renderer.h"
#include "bench/output_file.h"
#include "bench/printable_text.h"
#include "bench/radio_controls.h"
#include "bench/render_panel.h"
#include "bench/scenario/scenario_parser.h"
#include "bench/session/scenario_runner.h"
#include "bench/scenario/scenario_words.h"
#include "bench/window_picture.h"

namespace fs = std::filesystem;

namespace {

const int SETTLED_AFTER_MS = 6000;  // the display test is over
// The snapshot's name in the state scenario; the --out file's own name,
// which may hold spaces, '#' or quotes, replaces it once the lines are read.
const char *const STATE_SNAPSHOT_NAME = "face.png";

// What render takes; the readers fill the state asked for.
struct RenderState {
    // A channel of -1 lies outside the 0 to CHANNEL_COUNT - 1 that --channel accepts, so it stands
    // for an option not given: state_scenario then writes no selector lines and the radio keeps
    // the channel it has.
    int scale = 1, power = 1, channel = -1, after_ms = SETTLED_AFTER_MS;
    uint32_t com_code = 0;
};

// The --com reader keeps a reference to `state`, so the state must outlive the rows and their use
// in start_command.
CommandRows render_rows(RenderState &state) {
    // Reading --com here refuses a bad frequency before a scenario exists; the scenario itself is
    // given the option's text, not this code.
    auto read_com = [&state](const std::string &text, std::string &error) {
        if (read_com_frequency(text, state.com_code)) return true;
        error = std::string("expected ") + COM_FREQUENCY_RULE + ", after --com, found '" + text + "'";
        return false;
    };
    return {"render",
            "usage: panelbench render [--out face.png] [--scale N] [--power P] [--channel C]\n"
            "                         [--com FREQ] [--after MS] [--module FILE] [--profile DIR]\n"
            "       panelbench render --panel FILE [--window NAME] --out PNG [state options]\n\n"
            "Draws the radio face as the host would, after driving it into a state:\n",
            {
                {"--out", "FILE", "the PNG to write (default face.png); a missing folder is\n"
                                  "created, with a line saying so", nullptr},
                {"--scale", "N", "enlarge N times, 1 to " + std::to_string(MAX_RENDER_SCALE) +
                                     " (default 1)",
                 whole_number("--scale", 1, MAX_RENDER_SCALE, state.scale)},
                {"--power", "P", "power knob position 0 (off), 1 or 2 (default 1)",
                 whole_number("--power", 0, POWER_MAX, state.power)},
                {"--channel", "C", "selector position 0 to 4 (default: the one set-up picked)",
                 whole_number("--channel", 0, CHANNEL_COUNT - 1, state.channel)},
                {"--com", "FREQ", "the host's COM frequency, e.g. 118.00 (set last)", read_com},
                {"--after", "MS", "draw MS ms after switch-on (default " +
                                      std::to_string(SETTLED_AFTER_MS) +
                                      ": after the display test;\n700 shows the test pattern)",
                 whole_number("--after", 0, 60000, state.after_ms)},
                {"--module", "FILE", std::string("the gauge module (default: ") +
                                         default_module_path() + ")", nullptr},
                {"--profile", "DIR", "where the radio's memory file lives (default: a temporary folder)",
                 nullptr},
                {"--panel", "FILE", "draw a window of this panel.cfg as the simulator lays it out:\n"
                                    "its background, the radio at its place and size, the other\n"
                                    "gauges as labelled boxes", nullptr},
                {"--window", "NAME", "the window to draw, by its section name (Window02, VCockpit01)\n"
                                     "or its [Window Titles] title (\"Radio Stack\"); default: the\n"
                                     "first that places a TaveloGau gauge", nullptr},
            },
            17, ""};
}

// The scenario that brings the radio into the asked state, ending in its
// snapshot.
std::string state_scenario(int power, int channel, const std::string &com, int after_ms,
                           int scale) {
    // Every line but the snapshot is at time 0, so `after_ms` counts from the switch-on.
    std::ostringstream lines;
    lines << "0 place radio\n";
    // Power 2 asks for 3 drag events: one takes hold and two turn the knob a position each. Power
    // 0 writes nothing, which leaves the knob as it was placed.
    if (power > 0)  // the first drag event only takes hold of the knob
        lines << "0 press power\n0 drag 0 -" << POWER_DRAG_PX << " " << power + 1
              << "\n0 release\n";
    // The starting position is not known here, so the selector is first turned down by
    // CHANNEL_COUNT steps, one more than the longest way to position 0. This relies on it stopping
    // there.
    if (channel >= 0) {
        lines << "0 press selector\n0 drag " << SELECTOR_DRAG_PX << " 0 " << CHANNEL_COUNT + 1
              << "\n0 release\n";
        // Counts up from position 0 in the other direction: channel 3 takes 4 drag events, the
        // first again only taking hold. Channel 0 is already reached.
        if (channel > 0)
            lines << "0 press selector\n0 drag -" << SELECTOR_DRAG_PX << " 0 " << channel + 1
                  << "\n0 release\n";
    }
    if (!com.empty()) lines << "0 set com " << com << "\n";
    // The snapshot must stay the last line, since render_command finds it as the last action to
    // give it the real file name.
    lines << after_ms << " snapshot " << STATE_SNAPSHOT_NAME << " " << scale << "\n";
    return lines.str();
}

}  // namespace

// Checks the options, writes and parses the state scenario, lays out the window if a panel is
// asked for, and only then runs. Input errors therefore end the command before the scenario is
// played.
int render_command(int argc, char **argv) {
    CommandLine line;
    std::string error;
    RenderState state;
    // A code of 0 or more means the command ends here with that code; a negative one means go on,
    // with `state` filled by the readers.
    if (int code = start_command(render_rows(state), argc, argv, line); code >= 0) return code;
    const int scale = state.scale, power = state.power, channel = state.channel,
              after_ms = state.after_ms;
    // The first problem found is the one reported: each later test looks at `usable` first, so it
    // cannot overwrite `error`.
    bool usable = true;
    if (!line.positional.empty()) {
        error = "unexpected argument '" + line.positional[0] + "'";
        usable = false;
    }
    bool panel = line.has("--panel");
    if (usable && !panel && line.has("--window")) {
        error = WINDOW_WITHOUT_PANEL;
        usable = false;
    }
    if (usable && panel && line.has("--scale")) {
        error = "--scale does not go with --panel: the picture has the window's own size";
        usable = false;
    }
    // The default name face.png serves the plain face only; a window picture must be given its
    // file.
    if (usable && panel && !line.has("--out")) {
        error = "expected --out FILE.png with --panel";
        usable = false;
    }
    if (!usable) return usage_error("render", error);
    fs::path out = line.get("--out", "face.png");
    // The comparison is case sensitive, so face.PNG is refused, and so is a name with a leading
    // dot such as .face.png. Reading the first character is valid because a path with the
    // extension .png has a file name.
    if (out.extension() != ".png" || out.filename().string()[0] == '.')
        return report_error("render",
                            "expected --out FILE ending in .png, found '" + out.string() + "'");
    std::istringstream text(
        state_scenario(power, channel, line.get("--com", ""), after_ms, scale));
    Scenario scenario;
    if (!parse_scenario(text, "render options", scenario, error))
        return report_error("render", error);
    // std::get throws if the last action is not a Snapshot, so this depends on how state_scenario
    // ends. Only the file name goes here; the folder is passed on as out_dir.
    std::get<Snapshot>(scenario.actions.back().what).file = out.filename().string();
    RunSettings settings;
    settings.module_path = line.get("--module", default_module_path());
    // Declared outside the `if` because draw_snapshot holds a reference to it while the scenario
    // runs, and its warnings are read afterwards.
    WindowLayout layout;
    if (panel) {
        if (!lay_out_panel(line.get("--panel", ""), line.get("--window", ""), settings.module_path,
                           layout, error))
            return report_error("render", error);
        // Replaces the drawing of the bare face with the whole window. The unnamed int is ignored,
        // as the window sets the picture's size.
        settings.draw_snapshot = [&layout](const GaugeInstance &radio, int, std::vector<unsigned char> &png,
                                           std::string &why) {
            return render_window_png(layout, radio, png, why);
        };
    }
    // For pics/face.png this is "pics"; for a bare file name it is empty.
    settings.out_dir = out.parent_path().string();
    settings.profile_dir = line.get("--profile", "");
    settings.write_events = false;
    RunOutcome outcome;
    int code = run_scenario(scenario, settings, outcome);
    if (outcome.created_out_dir)
        std::printf("%s\n", printable_text(created_folder_note(settings.out_dir)).c_str());
    // Puts the folder note out before the warnings, whichever stream those go to.
    std::fflush(stdout);
    // Warnings are printed before the run's code is looked at, so a failed run shows them too.
    for (const std::string &warning : outcome.warnings)
        report_error("render", "warning: " + warning, 0);
    for (const std::string &warning : layout.warnings) report_error("render", warning, 0);
    if (code != RUN_PASSED) return report_error("render", outcome.message);
    if (panel) std::fputs(placement_text(layout).c_str(), stdout);
    std::printf("Wrote %s\n", printable_text(out.string()).c_str());
    return 0;
}
