// `panelbench run SCENARIO`: plays a scenario file and reports.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "bench/bench_panel.h"
#include "bench/command_line.h"
#include "bench/commands.h"
#include "bench/scenario/scenario_parser.h"
#include "bench/scenario/scenario_runner.h"

namespace {

const std::vector<OptionSpec> RUN_OPTIONS = {
    {"--out", true}, {"--module", true}, {"--profile", true}, {"--quiet", false}};

void print_run_help() {
    std::printf(
        "usage: panelbench run SCENARIO [--out DIR] [--module FILE] [--profile DIR] [--quiet]\n\n"
        "Plays the scenario on the substitute host, prints the timeline of key events and\n"
        "display texts, and writes DIR/events.csv and the snapshots and charts it asks for.\n"
        "Exit code 0 when every expectation held, 1 when one failed, 2 for bad input.\n\n"
        "  --out DIR      output folder (default: SCENARIO's name with -results, here)\n"
        "  --module FILE  the gauge module to load (default: %s)\n"
        "  --profile DIR  keep the radio's memory file under DIR (default: a fresh\n"
        "                 temporary folder, so every run starts from the same memories)\n"
        "  --quiet        print no timeline\n\n"
        "Scenario lines are TIME ACTION ARGUMENTS; TIME in ms, or +N after the previous\n"
        "line; # starts a comment. Update cycles run at 18 a second between lines.\n"
        "Actions:\n%s",
        default_module_path(), SCENARIO_ACTIONS);
}

std::string default_out_dir(const std::string &scenario_path) {
    return std::filesystem::path(scenario_path).stem().string() + "-results";
}

}  // namespace

int run_command(int argc, char **argv) {
    CommandLine line;
    std::string error;
    if (!parse_command_line(argc, argv, RUN_OPTIONS, line, error) ||
        (!line.has("--help") && line.positional.size() != 1)) {
        return usage_error("run", error.empty() ? "expected one scenario file" : error);
    }
    if (line.has("--help")) {
        print_run_help();
        return 0;
    }
    const std::string &path = line.positional[0];
    Scenario scenario;
    if (!parse_scenario_file(path, scenario, error)) {
        std::fprintf(stderr, "panelbench run: %s\n", error.c_str());
        return EXIT_USAGE;
    }
    RunSettings settings;
    settings.module_path = line.get("--module", default_module_path());
    settings.out_dir = line.get("--out", default_out_dir(path));
    settings.profile_dir = line.get("--profile", "");
    settings.echo = line.has("--quiet") ? nullptr : &std::cout;
    if (settings.echo) std::cout << "Playing " << path << " on " << settings.module_path << "\n";
    RunOutcome outcome;
    int code = run_scenario(scenario, settings, outcome);
    std::cout.flush();
    for (const std::string &warning : outcome.warnings)
        std::fprintf(stderr, "panelbench run: warning: %s\n", warning.c_str());
    if (code != RUN_PASSED) {
        std::fprintf(stderr, "panelbench run: %s%s\n",
                     code == RUN_EXPECTATION_FAILED ? "FAILED: " : "", outcome.message.c_str());
        return code;
    }
    std::printf("Passed: %zu lines, %llu update cycles. Results in %s:\n",
                scenario.actions.size(), static_cast<unsigned long long>(outcome.cycles),
                settings.out_dir.c_str());
    for (const std::string &file : outcome.written) std::printf("  %s\n", file.c_str());
    return 0;
}
