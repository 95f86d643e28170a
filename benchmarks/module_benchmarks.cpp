// What the module costs per call, each operation beside its floor: the same
// host calls, made through the PANELS table to a host that does nothing.
// The module is set up through the substitute host (radio at position 0,
// powered, past its display test; slat gauge placed), then its service
// table is swapped for the do-nothing one. After the runs a table gives
// each operation's time as a ratio to its floor.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "benchmarks/null_host.h"
#include "substitute_host/mouse_callback.h"
#include "kernel_control.h"
#include "substitute_host/panel_host.h"

namespace {

const int OUTER_KNOB_ROW = 1;  // in the radio's mouse-area table
const int SELECTOR_ROW = 3;
const int POWER_KNOB_ROW = 5;
const int KNOB_STEP_PX = 11;
const size_t DISPLAY_ELEMENT = 1;  // in chain order

struct Module {
    PanelHost host;
    GAUGEHDR *radio = nullptr;
    GAUGEHDR *slats = nullptr;
    GAUGESIMPORT *import_table = nullptr;
    ELEMENT_HEADER *display = nullptr;
    char display_text[8] = {};
    MODULE_VAR floor_var = {COM_FREQUENCY, 0, VAR_TYPE_NONE, {0}, {0}};
};

Module *module = nullptr;

// The profile folder, removed at exit.
char profile_folder[] = "/tmp/tavelo-bench-XXXXXX";

void remove_profile() {
    std::error_code ignored;
    std::filesystem::remove_all(profile_folder, ignored);
}

void fail(const std::string &why) {
    fprintf(stderr, "%s\n", why.c_str());
    exit(1);
}

void drag(GAUGEHDR *radio, int row, int x, int y, FLAGS32 flags) {
    call_mouse_function(radio, radio->mouse_rect[row], x, y, flags);
}

// Loads the module and brings the radio to a state where the knobs tune
// and the display shows the frequency.
void set_up_module() {
    if (!mkdtemp(profile_folder)) fail("cannot make a profile folder");
    atexit(remove_profile);
    setenv("USERPROFILE", profile_folder, 1);
    module = new Module;
    std::string error;
    if (!module->host.load(TAVELO_MODULE_PATH, error)) fail(error);
    substitute_kernel_set_tick(1000);
    GaugeInstance *radio = module->host.place("Com_AR3201");
    GaugeInstance *slats = module->host.place("Becs");
    if (!radio || !slats) fail("the module lacks a gauge");
    module->radio = radio->header;
    module->slats = slats->header;
    module->display = radio->elements.at(DISPLAY_ELEMENT).element;
    reinterpret_cast<ELEMENT_STRING *>(module->display)->string = module->display_text;
    for (int i = 0; i < 4; ++i) {  // down to position 0
        drag(module->radio, SELECTOR_ROW, 100, 0, MOUSE_LEFTDRAG);
        drag(module->radio, SELECTOR_ROW, 116, 0, MOUSE_LEFTDRAG | MOUSE_LEFTRELEASE);
    }
    drag(module->radio, POWER_KNOB_ROW, 0, 100, MOUSE_LEFTDRAG);
    drag(module->radio, POWER_KNOB_ROW, 0, 89, MOUSE_LEFTDRAG);
    substitute_kernel_set_tick(1000 + 6000);
    module->host.cycle(*radio);  // ends the display test
    module->host.cycle(*radio);
    if (radio->display_text() != "121.50") fail("the display does not show the frequency");
    module->import_table = static_cast<GAUGESIMPORT *>(dlsym(module->host.module_handle(), "ImportTable"));
    if (!module->import_table) fail("the module has no ImportTable");
}

// The table the module and the floors call through.
PANELS *volatile panels = &null_panels;

void use_panels(PANELS *table) {
    panels = table;
    module->import_table->PANELSentry.fnptr = table;
}

// -- the operations and their floors ---------------------------------------

void slat_cycle() { module->slats->gauge_callback(module->slats, PANEL_SERVICE_POST_UPDATE, 0); }

void slat_cycle_floor() {
    for (int i = 0; i < 4; ++i) panels->lookup_var(&module->floor_var);
    panels->trigger_key_event(KEY_SPOILERS_SET, 0);
}

void radio_service_7() { module->radio->gauge_callback(module->radio, PANEL_SERVICE_POST_UPDATE, 0); }

void one_key_event_floor() { panels->trigger_key_event(KEY_SPOILERS_SET, 16383); }

void display_frequency() {
    benchmark::DoNotOptimize(
        reinterpret_cast<ELEMENT_STRING *>(module->display)->update_cb(
            reinterpret_cast<ELEMENT_STRING *>(module->display)));
}

void one_lookup_floor() { panels->lookup_var(&module->floor_var); }

// Each call moves the pointer 11 px, alternately right and left, so each
// makes one step and sends one tuning event.
void knob_drag_step() {
    static int x = 100;
    x = x == 100 ? 100 + KNOB_STEP_PX : 100;
    drag(module->radio, OUTER_KNOB_ROW, x, 0, MOUSE_LEFTDRAG);
}

struct Measured {
    const char *name;
    void (*operation)();
    void (*floor)();
};

const Measured MEASURED[] = {
    {"slat_cycle",        slat_cycle,        slat_cycle_floor},
    {"radio_service_7",   radio_service_7,   one_key_event_floor},
    {"display_frequency", display_frequency, one_lookup_floor},
    {"knob_drag_step",    knob_drag_step,    one_key_event_floor},
};

HostCalls calls_of(void (*run)()) {
    use_panels(&counting_panels);
    run();  // a first call may differ, e.g. the drag that sets the anchor
    reset_counted_host_calls();
    run();
    run();
    HostCalls calls = counted_host_calls();
    use_panels(&null_panels);
    return calls;
}

void time_calls(benchmark::State &state, void (*run)()) {
    use_panels(&null_panels);
    for (auto _ : state) run();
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

}  // namespace

int main(int argc, char **argv) {
    set_up_module();
    for (const Measured &measured : MEASURED) {
        if (!(calls_of(measured.operation) == calls_of(measured.floor)))
            fail(std::string(measured.name) + ": the floor does not make the operation's host calls");
        benchmark::RegisterBenchmark(measured.name, time_calls, measured.operation);
        benchmark::RegisterBenchmark((std::string(measured.name) + "_floor").c_str(), time_calls,
                                     measured.floor);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\n%-20s %12s %12s %8s\n", "operation", "ns/call", "floor ns", "ratio");
    for (const Measured &measured : MEASURED) {
        auto operation = reporter.ns_per_call.find(measured.name);
        auto floor = reporter.ns_per_call.find(std::string(measured.name) + "_floor");
        if (operation == reporter.ns_per_call.end() || floor == reporter.ns_per_call.end()) continue;
        printf("%-20s %12.2f %12.2f %8.1f\n", measured.name, operation->second, floor->second,
               operation->second / floor->second);
    }
    benchmark::Shutdown();
    return 0;
}
