/*
 * Plays a scenario against a panel session of its own and reports through a return code and the
 * RunOutcome. For each action, play moves the clock, lets the session carry out what it can, and
 * then visits the runner's own overloads, which take snapshots, note charts and check
 * expectations. The first code other than RUN_PASSED ends the loop. Once the module has been
 * opened, finish runs whatever the result: it unloads the host, removes a temporary profile,
 * writes the timeline, and draws the charts only if everything passed.
 */
#include "bench/session/scenario_runner.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "bench/bench_panel.h"
#include "bench/exact_number_text.h"
#include "bench/face_renderer.h"
#include "bench/key_event_names.h"
#include "bench/memory_file.h"
#include "bench/output_file.h"
#include "bench/scenario/scenario_parser.h"
#include "bench/session/timeline.h"
#include "bench/session/panel_session.h"
#include "bench/slat_chart/slat_sweep.h"

namespace fs = std::filesystem;

const char *const EVENTS_CAPTION =
    "the timeline: every key event, display text and store not kept, by time";

namespace {

// An absolute tolerance, the same for large and small values; a difference of exactly this much
// passes.
const double VALUE_TOLERANCE = 1e-6;
const char *const EVENTS_FILE = "events.csv";

std::string key_value_text(ID32 id, UINT32 value) {
    std::string meaning = key_event_meaning(id, value);
    return key_event_value_text(id, value) + (meaning.empty() ? "" : " (" + meaning + ")");
}

// One run, to be played once. It holds references to the scenario, the settings and the outcome,
// so all three must outlive it.
class ScenarioRun {
public:
    ScenarioRun(const Scenario &scenario, const RunSettings &settings, RunOutcome &outcome)
        : scenario_(scenario), settings_(settings), outcome_(outcome),
          session_(TimelineViews{settings.echo, true, 0}) {}
    int play();

    // The runner's own actions, each returning RUN_*.
    int operator()(const Snapshot &snapshot);
    int operator()(const Chart &chart);
    int operator()(const ExpectDisplay &expect);
    int operator()(const ExpectValue &expect);
    int operator()(const ExpectKey &expect);
    int operator()(const ExpectVariable &expect);
    int operator()(const ExpectMemory &expect);
    template <class Record>
    int operator()(const Record &) {
        // An action the session carries reaches this too, after act has applied it, and so counts
        // as passed.
        return RUN_PASSED;  // the session's, carried out before
    }

private:
    int open();
    int act(const Action &action);
    int fail(int code, const std::string &message);
    std::string at() const { return " at " + std::to_string(action_->time_ms) + " ms"; }
    std::string output_path(const std::string &name) const;
    bool write_output(const std::string &name, const std::string &caption,
                      const std::string &bytes);
    int finish(int code);

    const Scenario &scenario_;
    const RunSettings &settings_;
    RunOutcome &outcome_;
    // Must be declared before panel_ and timeline_, whose initialisers call it. The reference in
    // panel_ stays valid because the session is opened only once here: a second open would replace
    // the BenchPanel it refers to.
    PanelSession session_;
    BenchPanel &panel_ = session_.panel();
    const Timeline &timeline_ = session_.timeline();
    std::string profile_;
    bool temporary_profile_ = false;
    const Action *action_ = nullptr;  // the one being carried out
    // Points into scenario_.actions, which is const here, so the pointers hold until finish draws
    // the charts.
    std::vector<const Action *> charts_;
    std::string last_lost_store_;  // what the last store not kept said
};

// Loads the module first, so a module that cannot be used leaves no output
// folder behind.
int ScenarioRun::open() {
    profile_ = settings_.profile_dir;
    std::string error;
    if (profile_.empty()) {
        // The flag is set only when the folder was made, and it alone decides whether profile_ is
        // removed later. A profile the settings name is left in place.
        temporary_profile_ = make_temporary_folder("panelbench-profile", profile_, error);
        if (!temporary_profile_) {
            outcome_.message = error;
            return RUN_NOT_PLAYABLE;
        }
    }
    if (!session_.open(settings_.module_path, profile_, error)) {
        outcome_.message = error;
        return RUN_NOT_PLAYABLE;
    }
    // A profile named that the radio could not keep its stores in is bad
    // input, told as such, not a store lost at some later line.
    std::string unwritable = temporary_profile_ ? "" : profile_permission_problem(profile_);
    if (!unwritable.empty()) {
        outcome_.message = "the profile " + profile_ + " cannot keep the radio's memories: " + unwritable;
        return RUN_NOT_PLAYABLE;
    }
    if (!settings_.out_dir.empty() &&
        !make_output_folder(settings_.out_dir, outcome_.created_out_dir, error)) {
        outcome_.message = error;
        return RUN_NOT_PLAYABLE;
    }
    // Set only once the module is open. The last message is kept so that a later memory
    // expectation that fails can say why the store is missing.
    session_.on_lost_store = [this](const std::string &message) {
        outcome_.warnings.push_back(message);
        ++outcome_.lost_stores;
        last_lost_store_ = message;
    };
    return RUN_PASSED;
}

int ScenarioRun::fail(int code, const std::string &message) {
    // Needs action_ to be set, since the message begins with its line. That is why open, which
    // runs before any action, fills in the message itself.
    outcome_.message = scenario_.file + ":" + std::to_string(action_->line) + ": " + message;
    return code;
}

std::string ScenarioRun::output_path(const std::string &name) const {
    // Without an output folder the name is used as it stands, relative to the working directory.
    return settings_.out_dir.empty() ? name : (fs::path(settings_.out_dir) / name).string();
}

bool ScenarioRun::write_output(const std::string &name, const std::string &caption,
                               const std::string &bytes) {
    std::string path = output_path(name);
    std::string error;
    if (!write_file_atomically(path, bytes, error)) {
        // Replaces whatever message was there; finish saves the earlier one for this reason.
        outcome_.message = error;
        return false;
    }
    outcome_.written.push_back({path, caption});
    return true;
}

int ScenarioRun::act(const Action &action) {
    // Set before anything can fail, because fail and at() read it.
    action_ = &action;
    std::string error;
    // Only actions marked for the session go to apply. The visit below still sees every action, so
    // a type with an overload here must not be marked for the session if it is to run only once.
    if (carried_by(action.what) == CarriedBy::session && !session_.apply(action, error))
        return fail(RUN_NOT_PLAYABLE, error);
    return std::visit(*this, action.what);
}

int ScenarioRun::operator()(const Snapshot &snapshot) {
    GaugeInstance *radio = panel_.radio;
    std::string error;
    // The gauge is drawn first so that the picture shows its state at this moment. The settings
    // can supply their own renderer; otherwise render_gauge_png makes the image.
    panel_.host.draw(*radio);
    std::vector<unsigned char> png;
    bool drawn = settings_.draw_snapshot
                     ? settings_.draw_snapshot(*radio, snapshot.scale, png, error)
                     : render_gauge_png(*radio, snapshot.scale, png, error);
    if (!drawn) return fail(RUN_NOT_PLAYABLE, error);
    if (!write_output(snapshot.file, snapshot.caption, std::string(png.begin(), png.end())))
        return RUN_NOT_PLAYABLE;
    return RUN_PASSED;
}

int ScenarioRun::operator()(const Chart &) {
    // Only noted here. The sweep is given the module's path for itself, so it waits until finish
    // has unloaded this run's host.
    charts_.push_back(action_);
    return RUN_PASSED;
}

int ScenarioRun::operator()(const ExpectMemory &expect) {
    const std::string path = memory_file_path(profile_);
    // Read from the file at each check, so the result is what the radio has really stored by now
    // and not what it holds in memory.
    std::vector<float> slots = memory_slots(read_memory_file(path));
    const size_t channel = static_cast<size_t>(expect.channel);
    std::string what = std::string("expected the memory file to hold ") +
                       frequency_code_text(expect.code) + " for channel " +
                       std::to_string(channel) + at();
    std::string found;
    // Channels count from 1 and slots from 0. With two slots, channel 3 ends here and channel 2
    // reads slots[1].
    if (channel > slots.size())
        found = slots.empty() ? ", but there is none at " + path
                              : ", but it ends before that channel";
    else if (slots[channel - 1] == float(expect.code))
        return RUN_PASSED;
    else if (std::string held = slot_frequency_text(slots[channel - 1]); !held.empty())
        found = slots[channel - 1] == std::trunc(slots[channel - 1])
                    ? ", it holds " + held
                    : ", it holds the float " + exact_number_text(slots[channel - 1]) +
                          ", which the radio reads as " + held;
    else
        found = ", it holds no frequency there";
    if (!last_lost_store_.empty()) found += " (" + last_lost_store_ + ")";
    return fail(RUN_EXPECTATION_FAILED, what + found);
}

int ScenarioRun::operator()(const ExpectDisplay &expect) {
    std::string shown = panel_.radio->display_text();
    if (shown == expect.text) return RUN_PASSED;
    return fail(RUN_EXPECTATION_FAILED, "expected the display to show \"" + expect.text + "\"" +
                                            at() + ", it shows \"" + shown + "\"");
}

int ScenarioRun::operator()(const ExpectValue &expect) {
    const std::string name = RADIO_ELEMENT_NAMES[expect.element].name;
    double value = 0;
    // A missing element means the check cannot be made at all, so it returns RUN_NOT_PLAYABLE and
    // not a failed expectation.
    if (!radio_element_value(*panel_.radio, expect.element, value))
        return fail(RUN_NOT_PLAYABLE,
                    "the radio's element chain does not have " + name + " where the bench expects it");
    if (std::fabs(value - expect.value) <= VALUE_TOLERANCE) return RUN_PASSED;
    return fail(RUN_EXPECTATION_FAILED, "expected " + name + " to be " +
                                            exact_number_text(expect.value) + at() + ", it is " +
                                            exact_number_text(value));
}

int ScenarioRun::operator()(const ExpectVariable &expect) {
    double value = panel_.host.variable(expect.variable);
    if (std::fabs(value - expect.value) <= VALUE_TOLERANCE) return RUN_PASSED;
    return fail(RUN_EXPECTATION_FAILED, std::string("expected ") +
                                            scenario_variable_name(expect.variable) + " to be " +
                                            exact_number_text(expect.value) + at() + ", it is " +
                                            exact_number_text(value));
}

int ScenarioRun::operator()(const ExpectKey &expect) {
    // Only the last matching event counts; an earlier one with the right value does not help. An
    // empty gauge name leaves the sender out of the message.
    const TimelineEntry *last = timeline_.last_key_event(expect.event, expect.gauge);
    std::string event = key_event_name(expect.event);
    std::string what = "expected the last " + event +
                       (expect.gauge.empty() ? "" : " from " + expect.gauge) + " to carry " +
                       key_value_text(expect.event, expect.value) + at();
    if (expect.within_ms) what += " within the last " + std::to_string(expect.within_ms) + " ms";
    if (!last) return fail(RUN_EXPECTATION_FAILED, what + ", but none was sent");
    // A within_ms of 0 sets no limit. With 500, an action at 2000 ms accepts an event sent at 1500
    // and refuses one at 1499.
    if (expect.within_ms && action_->time_ms - last->time_ms > expect.within_ms)
        return fail(RUN_EXPECTATION_FAILED,
                    what + ", but the last was sent at " + std::to_string(last->time_ms) + " ms");
    if (last->value == expect.value) return RUN_PASSED;
    return fail(RUN_EXPECTATION_FAILED,
                what + ", it carried " + key_value_text(last->id, last->value) + " (" +
                    last->gauge + " at " + std::to_string(last->time_ms) + " ms)");
}

int ScenarioRun::finish(int code) {
    // The cycles and the host's problems are collected before the unload. The unload comes before
    // the profile folder is removed, so the module is gone by the time its files are.
    outcome_.cycles = session_.cycles();
    for (const std::string &problem : panel_.host.problems()) outcome_.warnings.push_back(problem);
    panel_.host.unload();
    if (temporary_profile_) remove_folder(profile_);
    // A run that stopped before it wrote a file or logged an entry leaves no empty events.csv.
    if (code == RUN_NOT_PLAYABLE && outcome_.written.empty() && timeline_.entries().empty())
        return code;
    // A failed write_output below would overwrite the reason the run stopped, so it is kept here
    // and put back.
    std::string failure = outcome_.message;
    bool wrote_events =
        !settings_.write_events || write_output(EVENTS_FILE, EVENTS_CAPTION, timeline_.csv());
    if (code != RUN_PASSED) {
        // A failed expectation promises the timeline up to it; a run that
        // could not go on says why, not that its folder took no timeline.
        if (!wrote_events && code == RUN_EXPECTATION_FAILED)
            outcome_.warnings.push_back(outcome_.message);
        outcome_.message = failure;
        return code;
    }
    // The message is the one write_output has just set. A run whose checks all passed still fails
    // when its timeline cannot be written.
    if (!wrote_events) return RUN_NOT_PLAYABLE;
    for (const Action *action : charts_) {
        const Chart &chart = std::get<Chart>(action->what);
        std::string error;
        std::string path = output_path(chart.file);
        // Back to the chart's own action, so that fail names its line and not that of the
        // scenario's last action.
        action_ = action;
        if (!sweep_and_chart(settings_.module_path, SlatSweepSettings(), path, nullptr, error))
            return fail(RUN_NOT_PLAYABLE, error);
        outcome_.written.push_back({path, chart.caption});
    }
    return RUN_PASSED;
}

int ScenarioRun::play() {
    int code = open();
    if (code != RUN_PASSED) {
        // finish is skipped when open fails, so the temporary profile has to be removed here.
        if (temporary_profile_) remove_folder(profile_);
        return code;
    }
    for (const Action &action : scenario_.actions) {
        // Cycles due before the action's time run first, so it meets the panel as those cycles
        // left it. The actions must be in order of time.
        session_.advance_to(action.time_ms);
        code = act(action);
        if (code != RUN_PASSED) break;
    }
    return finish(code);
}

}  // namespace

bool radio_element_value(const GaugeInstance &radio, size_t index, double &value) {
    // The index is checked before the element is read. The type check then catches a chain in a
    // different order, where the value would belong to another element; value is left untouched on
    // failure.
    if (index >= radio.elements.size() ||
        radio.elements[index].element->element_type != RADIO_ELEMENT_NAMES[index].kind)
        return false;
    value = radio.elements[index].value;
    return true;
}

int run_scenario(const Scenario &scenario, const RunSettings &settings, RunOutcome &outcome) {
    // Clears the results of an earlier run before the new one starts adding its warnings and
    // files.
    outcome = RunOutcome();
    ScenarioRun run(scenario, settings, outcome);
    return run.play();
}
