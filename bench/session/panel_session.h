// One panel session: the substitute host with the module loaded, driven by
// scenario actions. `panelbench run` hands it the actions of a file, the
// live page the actions its requests become; both through `apply`, so what
// the page does and what a recording of it replays are the same calls.
//
// The clock is counted in update cycles (update_cycles.h): cycle k runs at
// k * 1000 / 18 ms of session time, and the host clock (GetTickCount of the
// substitute kernel) shows the session time plus the offset the last
// `clock` action set. Each cycle first moves the ramps, then cycles every
// placed gauge in panel order. The session also keeps the pointer (where a
// drag or a release goes), tells the stores the module lost, and keeps the
// timeline of what the gauges sent and showed (timeline.h).
//
// Opened again, the session loads the module afresh and starts a new count
// of its clock, the timeline going on. Each count begins at a panel time:
// the milliseconds since the first count began, as a live panel's wall
// clock tells them; a count begins after every time the one before gave.
// A live action's time (`take_action_time`) lies where a scenario action
// also runs after exactly the cycles run so far, as near the wall clock as
// that allows and never before the time before, so a recording of the
// actions with these times replays on the same cycles, with the same clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_panel.h"
#include "bench/scenario/ramp.h"
#include "bench/scenario/scenario.h"
#include "bench/session/timeline.h"  // NOT_IN_CYCLE

class PanelSession {
public:
    explicit PanelSession(const TimelineViews &views = TimelineViews())
        : panel_(std::make_unique<BenchPanel>()), timeline_(views) {}
    PanelSession(const PanelSession &) = delete;
    PanelSession &operator=(const PanelSession &) = delete;

    // Loads the module with its memories under `profile_folder`, unloading
    // the one loaded before; no gauge is placed yet. Session time starts
    // again at 0, at `start_ms` of panel time or just after the last time
    // the count before gave, whichever is later.
    bool open(const std::string &module_path, const std::string &profile_folder,
              std::string &error, uint64_t start_ms = 0);

    BenchPanel &panel() { return *panel_; }
    const BenchPanel &panel() const { return *panel_; }
    const Timeline &timeline() const { return timeline_; }

    uint32_t now_ms() const { return now_ms_; }  // session time
    uint64_t start_ms() const { return start_ms_; }  // panel time of session time 0
    uint64_t panel_ms() const { return start_ms_ + now_ms_; }
    uint32_t tick_ms() const { return now_ms_ + clock_offset_ms_; }
    uint64_t cycles() const { return next_cycle_; }  // run so far
    const std::string &sender() const { return sender_; }  // the gauge whose code runs
    int pointer_x() const { return pointer_x_; }  // where a drag moves from
    int pointer_y() const { return pointer_y_; }
    bool ramping(ID32 variable) const { return ramps_.count(variable) != 0; }

    // Runs every cycle due before `time_ms`, then sets the clock to it.
    void advance_to(uint32_t time_ms);
    // Sets the clock for an action of the wall clock's `panel_ms`: the time
    // nearest it after the cycles run so far and before the next, never
    // before the time the clock shows; gives that session time.
    uint32_t take_action_time(uint64_t panel_ms);
    // Runs the next cycle.
    void run_cycle();

    // Carries out an action the session carries (carried_by): clock,
    // place, remove, press, drag, release, set, ramp, memories, at the
    // session's time. False with the reason when the panel cannot (no such
    // gauge, no such control); the others (expectations, pictures) are the
    // caller's, and do nothing here.
    bool apply(const Action &action, std::string &error);

    // True once a store or a set-up may have written or read the memory
    // file since the last call.
    bool take_memory_touched();

    // Each key event and each store the module lost, as the bench says it,
    // once the timeline has them.
    std::function<void(const KeyEvent &event)> on_key_event;
    std::function<void(const std::string &message)> on_lost_store;

private:
    struct Carry;
    void set_time(uint32_t time_ms);
    void apply_ramps();
    void note_lost_stores();
    TimelineEntry entry_now(const std::string &gauge) const;

    std::unique_ptr<BenchPanel> panel_;
    Timeline timeline_;
    bool opened_ = false;
    uint64_t start_ms_ = 0;
    uint32_t now_ms_ = 0;
    uint32_t clock_offset_ms_ = 0;  // wrapping
    uint64_t next_cycle_ = 0;
    bool in_cycle_ = false;
    bool memory_touched_ = true;
    std::string sender_;
    int pointer_x_ = 0, pointer_y_ = 0;
    std::map<ID32, Ramp> ramps_;
};
