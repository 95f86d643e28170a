#include "bench/session/panel_session.h"

#include <algorithm>
#include <iterator>

#include "bench/memory_file.h"
#include "bench/radio_controls.h"
#include "bench/scenario/update_cycles.h"
#include "kernel_control.h"

bool PanelSession::open(const std::string &module_path, const std::string &profile_folder,
                        std::string &error, uint64_t start_ms) {
    if (opened_) {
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
    ramps_.clear();
    if (!open_bench_panel(*panel_, module_path, profile_folder, error)) return false;
    panel_->host.on_key_event = [this](const KeyEvent &event) {
        TimelineEntry entry = entry_now(sender_);
        entry.id = event.id;
        entry.value = event.value;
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
    uint64_t wanted = panel_ms > start_ms_ ? panel_ms - start_ms_ : 0;
    uint64_t earliest = std::max<uint64_t>(window.first, now_ms_);
    advance_to(static_cast<uint32_t>(std::min<uint64_t>(window.last, std::max(earliest, wanted))));
    return now_ms_;
}

void PanelSession::set_time(uint32_t time_ms) {
    now_ms_ = time_ms;
    substitute_kernel_set_tick(now_ms_ + clock_offset_ms_);
}

void PanelSession::advance_to(uint32_t time_ms) {
    while (cycle_due_ms(next_cycle_) < time_ms) run_cycle();
    set_time(time_ms);
}

void PanelSession::run_cycle() {
    set_time(static_cast<uint32_t>(cycle_clock_ms(next_cycle_)));
    apply_ramps();
    in_cycle_ = true;
    for (const auto &gauge : panel_->host.gauges()) {
        sender_ = gauge->header->gauge_name;
        panel_->host.cycle(*gauge);
        const ElementState *shown = gauge->first_of_kind(ELEMENT_TYPE_STRING);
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
        panel_->host.set_variable(it->first, ramp_value(it->second, now_ms_, done));
        it = done ? ramps_.erase(it) : std::next(it);
    }
}

bool PanelSession::changes_panel(ActionKind kind) {
    switch (kind) {
    case ActionKind::snapshot:
    case ActionKind::chart:
    case ActionKind::expect_display:
    case ActionKind::expect_value:
    case ActionKind::expect_key:
    case ActionKind::expect_variable:
    case ActionKind::expect_memory:
        return false;
    default:
        return true;
    }
}

bool PanelSession::apply(const Action &action, std::string &error) {
    GaugeInstance *radio = panel_->radio;
    sender_ = RADIO_GAUGE_NAME;
    bool mouse = false;
    switch (action.kind) {
    case ActionKind::set_clock:
        clock_offset_ms_ = action.word - now_ms_;
        set_time(now_ms_);
        break;
    case ActionKind::place:
        sender_ = action.name;
        memory_touched_ = true;
        if (!place_or_set_up(*panel_, action.name)) {
            error = "the module has no gauge " + action.name;
            return false;
        }
        break;
    case ActionKind::remove:
        sender_ = action.name;
        if (!remove_gauge(*panel_, action.name)) {
            error = action.name + " is not on the panel";
            return false;
        }
        break;
    case ActionKind::press:
        pointer_x_ = action.x;
        pointer_y_ = action.y;
        if (!action.at_point &&
            !radio_control_point(panel_->host, *radio, action.name, pointer_x_, pointer_y_)) {
            error = "the radio has no mouse area for the control " + action.name;
            return false;
        }
        panel_->host.mouse_press(*radio, pointer_x_, pointer_y_);
        mouse = true;
        break;
    case ActionKind::drag:
        for (int step = 0; step < action.steps; ++step) {
            pointer_x_ += action.dx;
            pointer_y_ += action.dy;
            panel_->host.mouse_drag(*radio, pointer_x_, pointer_y_);
        }
        mouse = true;
        break;
    case ActionKind::release:
        if (action.at_point) {
            pointer_x_ = action.x;
            pointer_y_ = action.y;
        }
        panel_->host.mouse_release(*radio, pointer_x_, pointer_y_);
        mouse = true;
        break;
    case ActionKind::set_variable:
        ramps_.erase(action.variable);
        panel_->host.set_variable(action.variable, action.number);
        break;
    case ActionKind::let_go_handle:
        ramps_.erase(SPOILERS_HANDLE_POS);
        panel_->host.spoiler_handle().let_go();
        break;
    case ActionKind::ramp:
        ramps_[action.variable] = Ramp{now_ms_, action.duration_ms,
                                       panel_->host.variable(action.variable), action.number};
        break;
    case ActionKind::set_com:
        panel_->host.com_radio().set_code(action.word);
        break;
    case ActionKind::memories:
        if (radio) {
            error = "memories sets the memory file the radio reads when it is placed, but the "
                    "radio is placed already";
            return false;
        }
        memory_touched_ = true;
        if (!write_memory_file(panel_->profile_folder, action.memories, error)) return false;
        break;
    default:
        break;
    }
    if (mouse) memory_touched_ = true;
    note_lost_stores();
    return true;
}

bool PanelSession::take_memory_touched() {
    bool touched = memory_touched_;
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
