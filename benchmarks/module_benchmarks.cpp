// What the module costs per call, each operation beside its floor: the same
// call made the same way into an empty gauge of the same shape, in a shared
// library of its own (floor_gauges.cpp), that makes the same host calls
// and only the work no correct callback can leave out besides.
// Both libraries are loaded by the substitute host's loader and call a
// service table that does nothing (null_host.h); a table that counts checks
// that each floor makes its operation's host calls.
//
// The module is brought to its timed state through the substitute host
// (radio at position 0, powered, past its display test; slat gauge placed),
// then its service table is swapped for the do-nothing one. By default
// every benchmark runs 10 repetitions, all interleaved in random order, and
// the closing table gives this process's ratio of the medians with the
// goal; scripts/bench runs several processes and summarises them
// (summarise_runs.py), as one process's ratio spreads too widely to go by.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "benchmarks/benchmark_options.h"
#include "benchmarks/null_host.h"
#include "benchmarks/timed_operations.h"
#include "kernel_control.h"
#include "substitute_host/module_loader.h"
#include "substitute_host/mouse_callback.h"
#include "substitute_host/panel_host.h"
#include "substitute_host/shared_library.h"

namespace {

const double GOAL_RATIO = 1.25;
const char *const DEFAULT_OPTIONS[] = {
    "--benchmark_repetitions=10",
    "--benchmark_enable_random_interleaving=true",
    "--benchmark_min_time=0.05",
    nullptr,
};
const int SELECTOR_ROW = 3;
const int POWER_KNOB_ROW = 5;
const uint32_t SET_UP_TICK_MS = 1000;
const uint32_t AFTER_THE_TEST_MS = 6000;

// The profile folder in the temporary folder (TMPDIR), removed at exit.
std::string profile_folder;

void remove_profile() {
    std::error_code ignored;
    std::filesystem::remove_all(profile_folder, ignored);
}

void fail(const std::string &why) {
    fprintf(stderr, "%s\n", why.c_str());
    exit(1);
}

struct Libraries {
    PanelHost host;  // with the module
    LoadedModule floor;
    Gauges module_gauges{};
    Gauges floor_gauges{};
    char module_text[8] = {};
    char floor_text[8] = {};
};

// Through the substitute host: the radio at position 0, powered, past its
// display test, with the power knob's anchor at POWER_ANCHOR_Y; the slat
// gauge placed (each slat operation hands it its inputs as it begins).
void bring_the_module_to_its_timed_state(PanelHost &host) {
    substitute_kernel_set_tick(SET_UP_TICK_MS);
    GaugeInstance *radio = host.place("Com_AR3201");
    GaugeInstance *slats = host.place("Becs");
    if (!radio || !slats) fail("the module lacks a gauge");
    for (int i = 0; i < 4; ++i) {  // down to position 0
        call_mouse_function(radio->header, radio->header->mouse_rect[SELECTOR_ROW], 100, 0, MOUSE_LEFTDRAG);
        call_mouse_function(radio->header, radio->header->mouse_rect[SELECTOR_ROW], 116, 0,
                            MOUSE_LEFTDRAG | MOUSE_LEFTRELEASE);
    }
    const MOUSERECT &power = radio->header->mouse_rect[POWER_KNOB_ROW];
    call_mouse_function(radio->header, power, 0, POWER_ANCHOR_Y + 11, MOUSE_LEFTDRAG);
    call_mouse_function(radio->header, power, 0, POWER_ANCHOR_Y, MOUSE_LEFTDRAG);  // on
    substitute_kernel_set_tick(SET_UP_TICK_MS + AFTER_THE_TEST_MS);
    host.cycle(*radio);  // ends the display test
    host.cycle(*radio);
    if (radio->display_text() != "121.50") fail("the display does not show the frequency");
}

void set_up(Libraries &libraries) {
    profile_folder = (std::filesystem::temp_directory_path() / "tavelo-bench-XXXXXX").string();
    if (!mkdtemp(profile_folder.data())) fail("cannot make a profile folder");
    atexit(remove_profile);
    setenv("USERPROFILE", profile_folder.c_str(), 1);
    std::string error;
    PanelHost &host = libraries.host;
    if (!host.load(TAVELO_MODULE_PATH, error)) fail(error);
    bring_the_module_to_its_timed_state(host);
    auto *module_imports =
        static_cast<GAUGESIMPORT *>(find_shared_library_export(host.module_handle(), "ImportTable"));
    if (!module_imports ||
        !find_gauges(host.linkage(), module_imports, libraries.module_gauges, error))
        fail(std::string(TAVELO_MODULE_PATH) + ": " + error);
    if (!load_module(TAVELO_FLOOR_PATH, libraries.floor, error) ||
        !find_gauges(*libraries.floor.linkage, libraries.floor.import_table,
                     libraries.floor_gauges, error))
        fail(std::string(TAVELO_FLOOR_PATH) + ": " + error);
    const int DISPLAY = 1;
    reinterpret_cast<ELEMENT_STRING *>(libraries.module_gauges.radio_chain[DISPLAY])->string =
        libraries.module_text;
    reinterpret_cast<ELEMENT_STRING *>(libraries.floor_gauges.radio_chain[DISPLAY])->string =
        libraries.floor_text;
}

void use_panels(Libraries &libraries, PANELS *table) {
    libraries.module_gauges.import_table->PANELSentry.fnptr = table;
    libraries.floor_gauges.import_table->PANELSentry.fnptr = table;
}

// The host calls of two calls of `operation` into `gauges`.
HostCalls calls_of(Libraries &libraries, const TimedOperation &operation, const Gauges &gauges) {
    use_panels(libraries, &counting_panels);
    operation.begin(gauges);
    reset_counted_host_calls();
    operation.call(gauges, 0);
    operation.call(gauges, 1);
    HostCalls calls = counted_host_calls();
    operation.end(gauges, 2);
    use_panels(libraries, &null_panels);
    return calls;
}

// Keeps each benchmark's time per call, to print the ratios at the end: the
// median where the runs were repeated, else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && !medians.count(name))
                ns_per_call[name] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                ns_per_call[name] = run.GetAdjustedRealTime();
                medians[name] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ns_per_call;
    std::map<std::string, bool> medians;
};

void print_ratios(const RatioReporter &reporter) {
    printf("\n%-22s %10s %10s %7s %7s %4s\n", "operation", "ns/call", "floor ns", "ratio", "goal",
           "met");
    for (int i = 0; i < TIMED_OPERATION_COUNT; ++i) {
        std::string name = TIMED_OPERATIONS[i].name;
        auto operation = reporter.ns_per_call.find(name);
        auto floor = reporter.ns_per_call.find(name + "_floor");
        if (operation == reporter.ns_per_call.end() || floor == reporter.ns_per_call.end()) continue;
        double ratio = operation->second / floor->second;
        printf("%-22s %10.2f %10.2f %7.2f %7.2f %4s\n", name.c_str(), operation->second,
               floor->second, ratio, GOAL_RATIO, ratio <= GOAL_RATIO ? "yes" : "no");
    }
}

}  // namespace

int main(int argc, char **argv) {
    static Libraries libraries;
    set_up(libraries);
    use_panels(libraries, &null_panels);
    for (int i = 0; i < TIMED_OPERATION_COUNT; ++i) {
        const TimedOperation &operation = TIMED_OPERATIONS[i];
        if (!(calls_of(libraries, operation, libraries.module_gauges) ==
              calls_of(libraries, operation, libraries.floor_gauges)))
            fail(std::string(operation.name) + ": the floor does not make the operation's host calls");
        benchmark::RegisterBenchmark(operation.name, [&operation](benchmark::State &state) {
            operation.time(state, libraries.module_gauges);
        });
        benchmark::RegisterBenchmark((std::string(operation.name) + "_floor").c_str(),
                                     [&operation](benchmark::State &state) {
                                         operation.time(state, libraries.floor_gauges);
                                     });
    }
    if (!initialise_benchmarks(argc, argv, DEFAULT_OPTIONS)) return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratios(reporter);
    benchmark::Shutdown();
    return 0;
}
