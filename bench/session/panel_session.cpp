/*
 * Turns actions and passing time into calls on the bench panel and entries in the timeline. Time
 * moves through advance_to, which runs the due cycles one by one, and set_time passes each new
 * time on to the substitute kernel. An action goes through apply to the Carry overload for its
 * type and happens at whatever time the clock then shows, so the caller sets the time first. Both
 * paths set sender_, which labels the key events that come back through the host's callback.
 */
#include "bench/session/panel_session.h"

#include <algorithm>
#include <iterator>

#include "bench/memory_file.h"
#include "bench/radio_controls.h"
#include "bench/session/update_cycles.h"
#include "kernel_control.h"

bool PanelSession::open(const std::string &module_path, const std::string &profile_folder,
                        std::string &error, uint64_t start_ms) {
    if (opened_) {
        // Must read panel_ms() before the fields below are reset. A count begun at 5000 whose
        // clock shows 1200 makes the new one begin at 6201 or later.
        start_ms = std::max(start_ms, panel_ms() + 1);
        panel_.reset();  // unloads the module first: one host at a time
        panel_ = std::make_unique<BenchPanel>();
    }
    opened_ = true;
    start_ms_ = start_ms;
    timeline_.start_count(start_ms_);
    now_ms_ = 0;
    clock_offset_ms_ = 0;
    next_cycle_ = 0;
    memory_touched_ = true;
    pointer_x_ = pointer_y_ = 0;
    // A ramp holds its start in session time, so one left from the count before would be measured
    // from the wrong zero.
    ramps_.clear();
    if (!open_bench_panel(*panel_, module_path, profile_folder, error)) return false;
    panel_->host.on_key_event = [this](const KeyEvent &event) {
        TimelineEntry entry = entry_now(sender_);
        entry.id = event.id;
        entry.value = event.value;
        // While the gauges run, next_cycle_ is still the number of the running cycle, because
        // run_cycle raises it only at its end.
        timeline_.key_event(entry, in_cycle_ ? static_cast<long>(next_cycle_) : NOT_IN_CYCLE);
        if (on_key_event) on_key_event(event);
    };
    set_time(0);
    return true;
}

TimelineEntry PanelSession::entry_now(const std::string &gauge) const {
    TimelineEntry entry;
    entry.time_ms = now_ms_;
    entry.tick_ms = tick_ms();
    entry.gauge = gauge;
    return entry;
}

uint32_t PanelSession::take_action_time(uint64_t panel_ms) {
    ActionWindow window = action_window(next_cycle_);
    // A wall clock time before the count's start gives 0 instead of wrapping. With start_ms_ at
    // 5000, a panel_ms of 6200 gives 1200.
    uint64_t wanted = panel_ms > start_ms_ ? panel_ms - start_ms_ : 0;
    uint64_t earliest = std::max<uint64_t>(window.first, now_ms_);
    // The window's end is applied last, so it wins over a wall clock that has run ahead of the
    // cycles.
    advance_to(static_cast<uint32_t>(std::min<uint64_t>(window.last, std::max(earliest, wanted))));
    return now_ms_;
}

void PanelSession::set_time(uint32_t time_ms) {
    now_ms_ = time_ms;
    substitute_kernel_set_tick(now_ms_ + clock_offset_ms_);
}

// The comparison is strict: a cycle due exactly at time_ms waits for a later call, so an action at
// 1000 ms comes before cycle 18. Nothing here keeps the clock from going back, so callers must
// pass times that do not fall.
void PanelSession::advance_to(uint32_t time_ms) {
    while (cycle_due_ms(next_cycle_) < time_ms) run_cycle();
    set_time(time_ms);
}

// The order matters: the clock is set first, then the ramps, so that each gauge reads this cycle's
// tick and variables.
void PanelSession::run_cycle() {
    set_time(static_cast<uint32_t>(cycle_clock_ms(next_cycle_)));
    apply_ramps();
    in_cycle_ = true;
    for (const auto &gauge : panel_->host.gauges()) {
        sender_ = gauge->header->gauge_name;
        panel_->host.cycle(*gauge);
        const ElementState *shown = gauge->first_of_kind(ELEMENT_TYPE_STRING);
        // A gauge without a string element adds no display entry, and neither does a text the
        // timeline does not count as new.
        if (!shown || !timeline_.display_text_is_new(sender_, shown->text)) continue;
        TimelineEntry display = entry_now(sender_);
        display.is_display = true;
        display.text = shown->text;
        timeline_.display_text(display);
    }
    in_cycle_ = false;
    panel_->host.clear_key_events();  // told through on_key_event
    ++next_cycle_;
}

void PanelSession::apply_ramps() {
    for (auto it = ramps_.begin(); it != ramps_.end();) {
        bool done = false;
        // The value is set before the ramp is dropped, so the variable keeps the ramp's last
        // value.
        panel_->host.set_variable(it->first, ramp_value(it->second, now_ms_, done));
        it = done ? ramps_.erase(it) : std::next(it);
    }
}

// Each panel action, carried out at the session's time; false with the
// reason when the panel cannot.
struct PanelSession::Carry {
    PanelSession &s;
    std::string &error;
    BenchPanel &panel = *s.panel_;
    // Read anew for each action, since apply builds a new Carry each time; a radio placed by the
    // action before is seen here.
    GaugeInstance *radio = panel.radio;

    bool operator()(const SetClock &clock) {
        // Unsigned wrapping makes a clock behind session time work: tick 100 at 500 ms stores
        // 4294966896, and adding 500 gives 100 again.
        s.clock_offset_ms_ = clock.tick_ms - s.now_ms_;
        // The time stays the same; the call hands the kernel the new offset at once instead of at
        // the next cycle.
        s.set_time(s.now_ms_);
        return true;
    }
    bool operator()(const Place &place) {
        // Set before the gauge's code runs, so that key events it sends while being placed carry
        // its name and not the radio's.
        s.sender_ = place.gauge;
        s.memory_touched_ = true;
        if (place_or_set_up(panel, place.gauge)) return true;
        error = "the module has no gauge " + place.gauge;
        return false;
    }
    bool operator()(const Remove &remove) {
        s.sender_ = remove.gauge;
        if (remove_gauge(panel, remove.gauge)) return true;
        error = remove.gauge + " is not on the panel";
        return false;
    }
    bool operator()(const Press &press) {
        if (press.at) {
            s.pointer_x_ = press.at->x;
            s.pointer_y_ = press.at->y;
        } else if (!radio_control_point(panel.host, *radio, press.control, s.pointer_x_,
                                        s.pointer_y_)) {
            error = "the radio has no mouse area for the control " + press.control;
            return false;
        }
        panel.host.mouse_press(*radio, s.pointer_x_, s.pointer_y_);
        s.memory_touched_ = true;
        return true;
    }
    bool operator()(const Drag &drag) {
        // Each step is a move of its own: three steps of 2 from x = 10 send 12, 14 and 16, not one
        // jump to 16.
        for (int step = 0; step < drag.steps; ++step) {
            s.pointer_x_ += drag.dx;
            s.pointer_y_ += drag.dy;
            panel.host.mouse_drag(*radio, s.pointer_x_, s.pointer_y_);
        }
        s.memory_touched_ = true;
        return true;
    }
    bool operator()(const Release &release) {
        if (release.at) {
            s.pointer_x_ = release.at->x;
            s.pointer_y_ = release.at->y;
        }
        panel.host.mouse_release(*radio, s.pointer_x_, s.pointer_y_);
        s.memory_touched_ = true;
        return true;
    }
    bool operator()(const SetVariable &set) {
        // A ramp still running on this variable would overwrite the value at the next cycle.
        s.ramps_.erase(set.variable);
        panel.host.set_variable(set.variable, set.value);
        return true;
    }
    bool operator()(const LetGoHandle &) {
        s.ramps_.erase(SPOILERS_HANDLE_POS);
        panel.host.spoiler_handle().let_go();
        return true;
    }
    bool operator()(const SetCom &set) {
        panel.host.com_radio().set_code(set.code);
        return true;
    }
    bool operator()(const RampVariable &ramp) {
        // Starts from the value the variable has now. The map holds one ramp for each variable, so
        // a new one replaces a ramp under way.
        s.ramps_[ramp.variable] =
            Ramp{s.now_ms_, ramp.duration_ms, panel.host.variable(ramp.variable), ramp.value};
        return true;
    }
    bool operator()(const Memories &memories) {
        if (radio) {
            error = "memories sets the memory file the radio reads when it is placed, but the "
                    "radio is placed already";
            return false;
        }
        s.memory_touched_ = true;
        return write_memory_file(panel.profile_folder, memories.codes, error);
    }
    // The runner's and the waits: nothing on the panel.
    template <class Record>
    bool operator()(const Record &) {
        // The overloads above win over this template for their own types. A new action type
        // without an overload compiles, lands here and reports success without doing anything.
        return true;
    }
};

bool PanelSession::apply(const Action &action, std::string &error) {
    // The default for actions on the radio, needed because a cycle leaves the last gauge's name
    // here; Place and Remove put in their own.
    sender_ = RADIO_GAUGE_NAME;
    if (!std::visit(Carry{*this, error}, action.what)) return false;
    note_lost_stores();
    return true;
}

bool PanelSession::take_memory_touched() {
    bool touched = memory_touched_;
    // Reading clears the flag. It is true after open, so the first call reports a touch even if no
    // action has come.
    memory_touched_ = false;
    return touched;
}

void PanelSession::note_lost_stores() {
    for (const std::string &message : take_lost_stores(*panel_)) {
        TimelineEntry entry = entry_now(RADIO_GAUGE_NAME);
        entry.is_lost_store = true;
        entry.text = message;
        timeline_.lost_store(entry);
        if (on_lost_store) on_lost_store(message);
    }
}
