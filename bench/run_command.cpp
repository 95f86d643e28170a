// `panelbench run SCENARIO`: plays a scenario file and reports.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "bench/bench_panel.h"
#include "bench/command_line.h"
#include "bench/commands.h"
#include "bench/memory_file.h"
#include "bench/output_file.h"
#include "bench/printable_text.h"
#include "bench/scenario/scenario_parser.h"
#include "bench/session/scenario_runner.h"

namespace {

CommandRows run_rows() {
    return {"run",
            "usage: panelbench run SCENARIO [--out DIR] [--module FILE] [--profile DIR] [--quiet]\n\n"
            "Plays the scenario on the substitute host, prints the timeline of key events and\n"
            "display texts, and writes DIR/events.csv and the snapshots and charts it asks for.\n"
            "Ends with one line per file written, with the caption the scenario gives it,\n"
            "and a warning when a store did not reach the memory file (the timeline says\n"
            "why). Exit code 0 when every expectation held, 1 when one failed (an 'expect\n"
            "memory' line fails on a store that was not kept), 2 for bad input.\n\n",
            {
                {"--out", "DIR", "output folder (default: SCENARIO's name with -results, here);\n"
                                 "a missing one is created, with a line saying so", nullptr},
                {"--module", "FILE", std::string("the gauge module to load (default: ") +
                                         default_module_path() + ")", nullptr},
                {"--profile", "DIR", "keep the radio's memory file under DIR (default: a fresh\n"
                                     "temporary folder, so every run starts from the same memories)",
                 nullptr},
                {"--quiet", nullptr, "print no timeline", nullptr},
            },
            17,
            "\nSCENARIO is UTF-8 text (a byte order mark at its start is skipped). Its lines\n"
            "are TIME ACTION ARGUMENTS; TIME in ms, or +N after the previous line; # starts\n"
            "a comment. Update cycles run at 18 a second between lines.\n"
            "Actions:\n" + scenario_actions_help()};
}

// stem() drops both folder and extension, so flights/climb.txt gives climb-results in the current
// folder, not beside the scenario.
std::string default_out_dir(const std::string &scenario_path) {
    return std::filesystem::path(scenario_path).stem().string() + "-results";
}

// One line per file: its name in the output folder and what it shows.
void print_results(const std::vector<WrittenFile> &written) {
    // A first pass finds the longest name so that the captions line up: with plain names of 10 and
    // 14 characters, the shorter is padded by 4. Names without a caption count as well.
    size_t width = 0;
    for (const WrittenFile &file : written)
        width = std::max(width, std::filesystem::path(file.path).filename().string().size());
    // The `*` in the format takes its width as an int, hence the cast from size_t.
    for (const WrittenFile &file : written) {
        std::string name = std::filesystem::path(file.path).filename().string();
        if (file.caption.empty())
            std::printf("  %s\n", printable_text(name).c_str());
        else
            std::printf("  %-*s  %s\n", static_cast<int>(width), printable_text(name).c_str(),
                        printable_text(file.caption).c_str());
    }
}

}  // namespace

// Parses the scenario completely before anything is played, then prints in a fixed order: the
// timeline, the folder note, the warnings, and last either the failure or the list of results.
int run_command(int argc, char **argv) {
    CommandLine line;
    std::string error;
    // A negative code means the options were read and the command goes on; any other is the exit
    // code.
    if (int code = start_command(run_rows(), argc, argv, line); code >= 0) return code;
    if (line.positional.size() != 1) return usage_error("run", "expected one scenario file");
    const std::string &path = line.positional[0];
    Scenario scenario;
    // A scenario that cannot be read ends here, before the module is loaded or an output folder
    // made.
    if (!parse_scenario_file(path, scenario, error)) return report_error("run", error);
    RunSettings settings;
    settings.module_path = line.get("--module", default_module_path());
    settings.out_dir = line.get("--out", default_out_dir(path));
    settings.profile_dir = line.get("--profile", "");
    // A null echo means no timeline, and below it also drops the "Playing" line. The summary and
    // the results are printed even with --quiet.
    settings.echo = line.has("--quiet") ? nullptr : &std::cout;
    // Only a folder the user chose is checked; with the default temporary profile there is nothing
    // to look at. The warning does not stop the run.
    if (!settings.profile_dir.empty()) {
        const std::string link = memory_file_link_warning(settings.profile_dir);
        if (!link.empty()) report_error("run", "warning: " + link, 0);
    }
    if (settings.echo)
        std::cout << "Playing " << printable_text(path) << " on "
                  << printable_text(settings.module_path) << "\n";
    RunOutcome outcome;
    int code = run_scenario(scenario, settings, outcome);
    // The timeline goes through std::cout and the lines below through printf, so each is flushed
    // before the next writer starts, to keep the output in order.
    std::cout.flush();
    if (outcome.created_out_dir)
        std::printf("%s\n", printable_text(created_folder_note(settings.out_dir)).c_str());
    std::fflush(stdout);
    // Comes before the code is tested, so that a failed run shows its warnings as well.
    for (const std::string &warning : outcome.warnings)
        report_error("run", "warning: " + warning, 0);
    // The runner's code becomes the exit code, which lets a script tell a failed expectation from
    // bad input. Only the failed expectation gets the FAILED prefix. The results are not listed in
    // either case.
    if (code != RUN_PASSED)
        return report_error(
            "run", (code == RUN_EXPECTATION_FAILED ? "FAILED: " : "") + outcome.message, code);
    // The cast makes the cycle count match %llu whatever integer type it has.
    std::printf("Passed: %zu lines, %llu update cycles. Results in %s:\n",
                scenario.actions.size(), static_cast<unsigned long long>(outcome.cycles),
                printable_text(settings.out_dir).c_str());
    print_results(outcome.written);
    std::fflush(stdout);
    // A lost store is only a warning here and the exit code stays 0; a scenario that must fail on
    // it needs an 'expect memory' line. The wording follows the count: "1 store was", "3 stores
    // were".
    if (outcome.lost_stores)
        report_error("run",
                     "warning: " + std::to_string(outcome.lost_stores) +
                         (outcome.lost_stores == 1 ? " store was" : " stores were") +
                         " not kept in the memory file (see the timeline)",
                     0);
    return 0;
}
