// Plays a scenario on a bench panel. Scenario time starts at 0; the host
// clock (GetTickCount of the substitute kernel) shows the scenario time
// plus the offset the last `clock` line set. Between actions the update
// cycles run at the simulator's panel rate, 18 a second: cycle k at
// k * 1000 / 18 ms (the clock shows the whole milliseconds;
// update_cycles.h), each placed
// gauge in panel order: the order placed, a gauge removed and placed again
// going last. An action at time T runs after every cycle
// due before T, with the clock at T. Expectations see what the last cycle
// left: the display text, the element values, the host's variables (the
// spoiler handle as the last KEY_SPOILERS_SET of the cycle left it); `expect
// key` sees every event sent so far.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bench/scenario/scenario.h"
#include "bench/session/update_cycles.h"
#include "substitute_host/panel_host.h"

struct RunSettings {
    std::string module_path;
    std::string out_dir;               // created if missing; empty: the current folder
    std::string profile_dir;           // empty: a temporary one for the run
    std::ostream *echo = nullptr;      // the timeline as it happens
    bool write_events = true;          // OUT/events.csv
    // Draws a snapshot's picture; when empty, the radio's face alone at the
    // snapshot's scale (render_gauge_png).
    std::function<bool(const GaugeInstance &radio, int scale, std::vector<unsigned char> &png,
                       std::string &error)>
        draw_snapshot;
};

struct WrittenFile {
    std::string path;
    std::string caption;  // what it shows, as the scenario says; may be empty
};

struct RunOutcome {
    std::string message;                // why the run failed; empty when it passed
    std::vector<WrittenFile> written;   // output files, in the order written
    std::vector<std::string> warnings;  // what the host noticed, e.g. a missing bitmap,
                                        // and each store not kept
    size_t lost_stores = 0;             // stores that did not reach the memory file
    bool created_out_dir = false;       // the output folder was missing and made
    uint64_t cycles = 0;                // update cycles run
};

// The value the radio's element at `index` of the chain returned: false
// when the chain has not there the element RADIO_ELEMENT_NAMES names.
bool radio_element_value(const GaugeInstance &radio, size_t index, double &value);

// The caption of OUT/events.csv.
extern const char *const EVENTS_CAPTION;

enum {
    RUN_PASSED = 0,
    RUN_EXPECTATION_FAILED = 1,  // the message names the file and line
    RUN_NOT_PLAYABLE = 2,        // a module, gauge, folder or file the run needs
};

// Plays every action, then writes OUT/events.csv (also after a failed
// expectation, with the timeline up to it) and, when every action passed,
// the charts the scenario asked for.
int run_scenario(const Scenario &scenario, const RunSettings &settings, RunOutcome &outcome);
