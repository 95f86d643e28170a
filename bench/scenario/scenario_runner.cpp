/*
 * Plays a parsed scenario against a bench panel and reports through a RunOutcome. For each action,
 * play() first runs the update cycles due before it, then moves the clock to the action's time and
 * carries it out. Key events arrive through a host callback that labels them from shared state, so
 * the sender and the in-cycle flag have to be set before a call into the host. Expectations are
 * answered from the panel, the timeline or the memory file on disk, and the first action that
 * fails ends the loop. Cleanup, the events file and the charts come last, in finish().
 */
#include "bench/scenario/scenario_runner.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <cstdio>
#include <filesystem>

#include "bench/bench_panel.h"
#include "bench/face_renderer.h"
#include "bench/key_event_names.h"
#include "bench/memory_file.h"
#include "bench/output_file.h"
#include "bench/radio_controls.h"
#include "bench/scenario/ramp.h"
#include "bench/scenario/timeline.h"
#include "bench/scenario/update_cycles.h"
#include "bench/slat_chart/slat_sweep.h"
#include "kernel_control.h"

namespace fs = std::filesystem;

const char *const EVENTS_CAPTION =
    "the timeline: every key event, display text and store not kept, by time";

namespace {

// An absolute margin, not a relative one: 0.5000005 passes for an expected 0.5, and 0.500002 does
// not.
const double VALUE_TOLERANCE = 1e-6;
const char *const EVENTS_FILE = "events.csv";

// %g keeps six significant digits and drops trailing zeros, so messages read 0.5 rather than
// 0.500000. Its longest results fit well inside the buffer.
std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The meaning follows in brackets only when the event has one for this value, so a message carries
// no empty brackets.
std::string key_value_text(ID32 id, UINT32 value) {
    std::string meaning = key_event_meaning(id, value);
    return key_event_value_text(id, value) + (meaning.empty() ? "" : " (" + meaning + ")");
}

// Holds the state of one run. The int methods return a run code: RUN_PASSED means carry on, and
// for another code the message is already in the outcome.
class ScenarioRun {
public:
    ScenarioRun(const Scenario &scenario, const RunSettings &settings, RunOutcome &outcome)
        : scenario_(scenario), settings_(settings), outcome_(outcome), timeline_(settings.echo) {}
    int play();

private:
    int open();
    void run_cycles_before(uint32_t time_ms);
    void set_time(uint32_t time_ms);
    void apply_ramps();
    int act(const Action &action);
    void note_lost_stores();
    int expect(const Action &action);
    int expect_memory(const Action &action);
    int fail(const Action &action, int code, const std::string &message);
    std::string output_path(const std::string &name) const;
    bool write_output(const std::string &name, const std::string &caption,
                      const std::string &bytes);
    int finish(int code);

    // The scenario, settings and outcome are borrowed, so the caller's objects must outlive the
    // run.
    const Scenario &scenario_;
    const RunSettings &settings_;
    RunOutcome &outcome_;
    BenchPanel panel_;
    Timeline timeline_;
    std::string profile_;
    bool temporary_profile_ = false;
    uint32_t now_ms_ = 0;
    uint32_t clock_offset_ms_ = 0;  // the clock is scenario time plus this, wrapping
    // Counts on through the whole run. While a cycle runs it is that cycle's number; at the end it
    // is the number of cycles run.
    uint64_t next_cycle_ = 0;
    std::string sender_;  // the gauge whose call is running
    bool in_cycle_ = false;
    // The pointer stays where the last action left it, which lets a drag or a release without a
    // point carry on from there.
    int pointer_x_ = 0, pointer_y_ = 0;
    // Points into the scenario's action list, which must not change while the run lasts. Charts
    // are only collected here and made in finish().
    std::vector<const Action *> charts_;
    // One ramp at most per variable: a new ramp replaces the running one, and setting the variable
    // outright drops it.
    std::map<ID32, Ramp> ramps_;
    std::string last_lost_store_;  // what the last store not kept said
};

// Loads the module first, so a module that cannot be used leaves no output
// folder behind.
int ScenarioRun::open() {
    profile_ = settings_.profile_dir;
    std::string error;
    if (profile_.empty()) {
        temporary_profile_ = make_temporary_folder("panelbench-profile", profile_, error);
        if (!temporary_profile_) {
            outcome_.message = error;
            return RUN_NOT_PLAYABLE;
        }
    }
    if (!open_bench_panel(panel_, settings_.module_path, profile_, error) ||
        (!settings_.out_dir.empty() &&
         !make_output_folder(settings_.out_dir, outcome_.created_out_dir, error))) {
        outcome_.message = error;
        return RUN_NOT_PLAYABLE;
    }
    // Runs inside whichever host call sends the event, so it takes the time, gauge and cycle from
    // the members as they stand at that moment. It is attached once the panel is open, so events
    // sent during opening get no entry.
    panel_.host.on_key_event = [this](const KeyEvent &event) {
        TimelineEntry entry;
        entry.time_ms = now_ms_;
        entry.tick_ms = now_ms_ + clock_offset_ms_;
        entry.gauge = sender_;
        entry.id = event.id;
        entry.value = event.value;
        timeline_.key_event(entry, in_cycle_ ? static_cast<long>(next_cycle_) : NOT_IN_CYCLE);
    };
    return RUN_PASSED;
}

// The only place that moves the time, so scenario time and the kernel tick stay in step. The
// addition wraps in 32 bits.
void ScenarioRun::set_time(uint32_t time_ms) {
    now_ms_ = time_ms;
    substitute_kernel_set_tick(now_ms_ + clock_offset_ms_);
}

void ScenarioRun::run_cycles_before(uint32_t time_ms) {
    for (;; ++next_cycle_) {
        // A cycle due exactly at the action's time waits: the action goes first, and the cycle
        // sees its effect. The number is kept on leaving, so the next call resumes with that same
        // cycle.
        if (cycle_due_ms(next_cycle_) >= time_ms) break;
        set_time(static_cast<uint32_t>(cycle_clock_ms(next_cycle_)));
        // Ramps move before the gauges run, so every gauge in a cycle sees the same variable
        // values.
        apply_ramps();
        in_cycle_ = true;
        for (const auto &gauge : panel_.host.gauges()) {
            sender_ = gauge->header->gauge_name;
            panel_.host.cycle(*gauge);
            // Gauges without a string element have no display text to record.
            if (!gauge->first_of_kind(ELEMENT_TYPE_STRING)) continue;
            TimelineEntry display;
            display.time_ms = now_ms_;
            display.tick_ms = now_ms_ + clock_offset_ms_;
            display.gauge = sender_;
            display.is_display = true;
            display.text = gauge->display_text();
            timeline_.display_text(display);
        }
        in_cycle_ = false;
    }
}

// Called only from the cycle loop, so between cycles a ramped variable keeps the value of the last
// one.
void ScenarioRun::apply_ramps() {
    for (auto it = ramps_.begin(); it != ramps_.end();) {
        bool done = false;
        // The value is set before the ramp is dropped, so the final value still reaches the host.
        // erase() returns the next entry, which keeps the loop valid.
        panel_.host.set_variable(it->first, ramp_value(it->second, now_ms_, done));
        it = done ? ramps_.erase(it) : std::next(it);
    }
}

// Puts the scenario's file and line before the message and hands the code back, so a caller can
// report and return in one statement.
int ScenarioRun::fail(const Action &action, int code, const std::string &message) {
    outcome_.message = scenario_.file + ":" + std::to_string(action.line) + ": " + message;
    return code;
}

std::string ScenarioRun::output_path(const std::string &name) const {
    return settings_.out_dir.empty() ? name : (fs::path(settings_.out_dir) / name).string();
}

// The file is listed in the outcome only once it is written. On failure the message is the bare
// error, without a scenario line.
bool ScenarioRun::write_output(const std::string &name, const std::string &caption,
                               const std::string &bytes) {
    std::string path = output_path(name);
    std::string error;
    if (!write_file_atomically(path, bytes, error)) {
        outcome_.message = error;
        return false;
    }
    outcome_.written.push_back({path, caption});
    return true;
}

int ScenarioRun::act(const Action &action) {
    GaugeInstance *radio = panel_.radio;
    // Most actions work on the radio, so it is the default sender; placing and removing name their
    // own gauge before the host is called.
    sender_ = RADIO_GAUGE_NAME;
    switch (action.kind) {
        case ActionKind::set_clock:
            // The offset makes the clock read the given value now and run on from there. Setting
            // 100 at 5000 ms gives 4294962396, and adding 5000 wraps back to 100.
            clock_offset_ms_ = action.word - now_ms_;
            set_time(now_ms_);
            break;
        case ActionKind::place:
            sender_ = action.name;
            if (!place_or_set_up(panel_, action.name))
                return fail(action, RUN_NOT_PLAYABLE, "the module has no gauge " + action.name);
            break;
        case ActionKind::remove:
            sender_ = action.name;
            if (!remove_gauge(panel_, action.name))
                return fail(action, RUN_NOT_PLAYABLE, action.name + " is not on the panel");
            break;
        case ActionKind::press:
            pointer_x_ = action.x;
            pointer_y_ = action.y;
            // Without a point, the action names a control, and its mouse area supplies the
            // position.
            if (!action.at_point &&
                !radio_control_point(panel_.host, *radio, action.name, pointer_x_, pointer_y_))
                return fail(action, RUN_NOT_PLAYABLE,
                            "the radio has no mouse area for the control " + action.name);
            panel_.host.mouse_press(*radio, pointer_x_, pointer_y_);
            break;
        case ActionKind::drag:
            // Each step is a separate drag call. After a press at 60 70, "drag 1 0 4" sends x 61,
            // 62, 63 and 64, all at y 70.
            for (int step = 0; step < action.steps; ++step) {
                pointer_x_ += action.dx;
                pointer_y_ += action.dy;
                panel_.host.mouse_drag(*radio, pointer_x_, pointer_y_);
            }
            break;
        case ActionKind::release:
            if (action.at_point) {
                pointer_x_ = action.x;
                pointer_y_ = action.y;
            }
            panel_.host.mouse_release(*radio, pointer_x_, pointer_y_);
            break;
        case ActionKind::set_variable:
            // A ramp left running would overwrite this value at the next cycle.
            ramps_.erase(action.variable);
            panel_.host.set_variable(action.variable, action.number);
            break;
        case ActionKind::let_go_handle:
            ramps_.erase(SPOILERS_HANDLE_POS);
            panel_.host.spoiler_handle().let_go();
            break;
        case ActionKind::ramp:
            // Starts from the value the variable has now, so a ramp that replaces another
            // continues from where that one had got to. The variable first moves at the next
            // cycle.
            ramps_[action.variable] = Ramp{now_ms_, action.duration_ms,
                                           panel_.host.variable(action.variable), action.number};
            break;
        case ActionKind::set_com:
            panel_.host.com_radio().set_code(action.word);
            break;
        case ActionKind::snapshot: {
            panel_.host.draw(*radio);
            std::vector<unsigned char> png;
            std::string error;
            // A drawing function in the settings takes the place of the built-in renderer.
            bool drawn = settings_.draw_snapshot
                             ? settings_.draw_snapshot(*radio, action.scale, png, error)
                             : render_gauge_png(*radio, action.scale, png, error);
            if (!drawn)
                return fail(action, RUN_NOT_PLAYABLE, error);
            if (!write_output(action.name, action.text, std::string(png.begin(), png.end())))
                return RUN_NOT_PLAYABLE;
            break;
        }
        case ActionKind::chart:
            charts_.push_back(&action);
            break;
        // Nothing to do here: play() has already run the cycles due before this line's time.
        case ActionKind::wait:
            break;
        default:
            // The remaining kinds are expectations.
            return expect(action);
    }
    return RUN_PASSED;
}

// Each store the module reported lost goes into the timeline and the
// warnings the run ends with.
void ScenarioRun::note_lost_stores() {
    // play() calls this after each action, failed ones included, so the entry carries the action's
    // time even when the store was lost in a cycle before it.
    for (const std::string &message : take_lost_stores(panel_)) {
        TimelineEntry entry;
        entry.time_ms = now_ms_;
        entry.tick_ms = now_ms_ + clock_offset_ms_;
        entry.gauge = RADIO_GAUGE_NAME;
        entry.is_lost_store = true;
        entry.text = message;
        timeline_.lost_store(entry);
        outcome_.warnings.push_back(message);
        ++outcome_.lost_stores;
        last_lost_store_ = message;
    }
}

// Checks the file on disk, not the panel's state. Channels count from 1, so channel 1 is slot 0.
int ScenarioRun::expect_memory(const Action &action) {
    const std::string path = memory_file_path(profile_);
    std::vector<float> slots = memory_slots(read_memory_file(path));
    std::string what = "expected the memory file to hold " + action.name + " for channel " +
                       std::to_string(action.element) + " at " + std::to_string(action.time_ms) +
                       " ms";
    std::string found;
    // Covers a missing or empty file as well as a short one, and must come first because the later
    // branches index the slots.
    if (action.element > slots.size())
        found = slots.empty() ? ", but there is none at " + path
                              : ", but it ends before that channel";
    else if (slots[action.element - 1] == float(action.word))
        return RUN_PASSED;
    else if (slots[action.element - 1] >= 0 && slots[action.element - 1] <= 0xFFFF)
        found = ", it holds " + frequency_code_text(static_cast<UINT32>(slots[action.element - 1]));
    else
        found = ", it holds no frequency there";
    // Adds the last lost store noted so far, a likely reason for a slot without the expected
    // value.
    if (!last_lost_store_.empty()) found += " (" + last_lost_store_ + ")";
    return fail(action, RUN_EXPECTATION_FAILED, what + found);
}

int ScenarioRun::expect(const Action &action) {
    if (action.kind == ActionKind::expect_memory) return expect_memory(action);
    const std::string at = " at " + std::to_string(action.time_ms) + " ms";
    if (action.kind == ActionKind::expect_display) {
        std::string shown = panel_.radio->display_text();
        if (shown == action.text) return RUN_PASSED;
        return fail(action, RUN_EXPECTATION_FAILED,
                    "expected the display to show \"" + action.text + "\"" + at + ", it shows \"" +
                        shown + "\"");
    }
    if (action.kind == ActionKind::expect_value) {
        const std::vector<ElementState> &elements = panel_.radio->elements;
        // The element must exist and be of the expected kind before its value means anything. A
        // mismatch makes the scenario not playable rather than a failed expectation.
        if (action.element >= elements.size() ||
            elements[action.element].element->element_type !=
                RADIO_ELEMENT_NAMES[action.element].kind)
            return fail(action, RUN_NOT_PLAYABLE,
                        "the radio's element chain does not have " + action.name +
                            " where the bench expects it");
        double value = elements[action.element].value;
        if (std::fabs(value - action.number) <= VALUE_TOLERANCE) return RUN_PASSED;
        return fail(action, RUN_EXPECTATION_FAILED,
                    "expected " + action.name + " to be " + number_text(action.number) + at +
                        ", it is " + number_text(value));
    }
    if (action.kind == ActionKind::expect_variable) {
        double value = panel_.host.variable(action.variable);
        if (std::fabs(value - action.number) <= VALUE_TOLERANCE) return RUN_PASSED;
        return fail(action, RUN_EXPECTATION_FAILED,
                    "expected " + action.name + " to be " + number_text(action.number) + at +
                        ", it is " + number_text(value));
    }
    // What is left is a key event expectation. Only the last matching event counts: an earlier one
    // with the right value does not help.
    const TimelineEntry *last = timeline_.last_key_event(action.key_id, action.name);
    std::string event = key_event_name(action.key_id);
    std::string what = "expected the last " + event +
                       (action.name.empty() ? "" : " from " + action.name) + " to carry " +
                       key_value_text(action.key_id, action.word) + at;
    if (action.duration_ms)
        what += " within the last " + std::to_string(action.duration_ms) + " ms";
    if (!last) return fail(action, RUN_EXPECTATION_FAILED, what + ", but none was sent");
    // A duration of 0 means no time limit. At 5000 ms with a limit of 200, an event at 4800 is
    // still in time and one at 4799 is too old.
    if (action.duration_ms && action.time_ms - last->time_ms > action.duration_ms)
        return fail(action, RUN_EXPECTATION_FAILED,
                    what + ", but the last was sent at " + std::to_string(last->time_ms) + " ms");
    if (last->value == action.word) return RUN_PASSED;
    return fail(action, RUN_EXPECTATION_FAILED,
                what + ", it carried " + key_value_text(last->id, last->value) + " (" +
                    last->gauge + " at " + std::to_string(last->time_ms) + " ms)");
}

// Ends every run whose panel opened, whatever its code, and may turn a pass into RUN_NOT_PLAYABLE
// when an output cannot be made.
int ScenarioRun::finish(int code) {
    outcome_.cycles = next_cycle_;
    for (const std::string &problem : panel_.host.problems()) outcome_.warnings.push_back(problem);
    panel_.host.unload();
    // Removed only after the unload, when the module no longer uses the profile. A folder given in
    // the settings is left alone.
    if (temporary_profile_) remove_folder(profile_);
    // With nothing written and nothing recorded, an unplayable run leaves no events file. A failed
    // expectation still gets one, even if it has no entries.
    if (code == RUN_NOT_PLAYABLE && outcome_.written.empty() && timeline_.entries().empty())
        return code;
    // Writing the events can replace the message, so the run's own failure is kept and put back
    // below.
    std::string failure = outcome_.message;
    bool wrote_events =
        !settings_.write_events || write_output(EVENTS_FILE, EVENTS_CAPTION, timeline_.csv());
    if (code != RUN_PASSED) {
        outcome_.message = failure;
        return code;
    }
    if (!wrote_events) return RUN_NOT_PLAYABLE;
    // Charts come only after a passed run. Each sweep is given the module's path, and the panel's
    // own module is already unloaded.
    for (const Action *chart : charts_) {
        std::string error;
        std::string path = output_path(chart->name);
        if (!sweep_and_chart(settings_.module_path, SlatSweepSettings(), path, nullptr, error))
            return fail(*chart, RUN_NOT_PLAYABLE, error);
        outcome_.written.push_back({path, chart->text});
    }
    return RUN_PASSED;
}

int ScenarioRun::play() {
    int code = open();
    if (code != RUN_PASSED) {
        // finish() is not reached on this path, so the temporary profile is removed here.
        if (temporary_profile_) remove_folder(profile_);
        return code;
    }
    for (const Action &action : scenario_.actions) {
        run_cycles_before(action.time_ms);
        // The clock still stands at the last cycle, so it is moved on for the action's events to
        // carry the action's own time.
        set_time(action.time_ms);
        in_cycle_ = false;
        code = act(action);
        note_lost_stores();
        if (code != RUN_PASSED) break;
    }
    return finish(code);
}

}  // namespace

int run_scenario(const Scenario &scenario, const RunSettings &settings, RunOutcome &outcome) {
    // Clears results from an earlier run before the new one starts adding files and warnings.
    outcome = RunOutcome();
    ScenarioRun run(scenario, settings, outcome);
    return run.play();
}
