#include "bench/live/live_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bench/face_renderer.h"
#include "bench/live/built_in_memories.h"
#include "bench/memory_file.h"
#include "substitute_host/radio_face_reading.h"

namespace {

constexpr int FACE_SCALE = 3;
constexpr size_t TIMELINE_ROWS = 200;
constexpr size_t LOST_STORES_SHOWN = 5;

std::string element_signature(const GaugeInstance &gauge) {
    std::string signature;
    char value[64];
    for (const ElementState &element : gauge.elements) {
        std::snprintf(value, sizeof value, "%.17g,%.17g,", element.value, element.value_x);
        signature += value;
        signature += element.text;
        signature += '\n';
    }
    return signature;
}

}  // namespace

LivePanel::LivePanel() : timeline_(TIMELINE_ROWS), started_(std::chrono::steady_clock::now()) {}

LivePanel::~LivePanel() = default;

bool LivePanel::open(const std::string &module_path, const std::string &profile_folder,
                     std::string &error) {
    if (!open_bench_panel(bench_, module_path, profile_folder, error)) return false;
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i)
        bench_.host.set_variable(PANEL_VARIABLES[i].id, PANEL_VARIABLES[i].initial);
    learn_built_in_memories(bench_, profile_folder, built_in_memories_);
    bench_.host.on_key_event = [this](const KeyEvent &event) {
        timeline_.record(sender_, event.id, event.value, elapsed_ms());
        if (std::strcmp(sender_, SLAT_GAUGE_NAME) == 0 && event.id == KEY_SPOILERS_SET)
            slat_position_ = static_cast<int>(event.value);
    };

    sender_ = RADIO_GAUGE_NAME;
    place_or_set_up(bench_, RADIO_GAUGE_NAME);
    sender_ = SLAT_GAUGE_NAME;
    place_or_set_up(bench_, SLAT_GAUGE_NAME);
    if (!bench_.radio || !bench_.slats) {
        error = module_path + ": the module has no gauge named " +
                (bench_.radio ? SLAT_GAUGE_NAME : RADIO_GAUGE_NAME);
        return false;
    }
    if (bench_.radio->elements.empty() || bench_.radio->elements[0].bitmaps.empty()) {
        error = "the radio's face bitmap did not load";
        for (const std::string &problem : bench_.host.problems()) error += "; " + problem;
        return false;
    }
    face_width_ = bench_.radio->elements[0].bitmaps[0].width;
    face_height_ = bench_.radio->elements[0].bitmaps[0].height;
    profile_folder_ = profile_folder;
    memory_file_ = memory_file_path(profile_folder);
    cycle_gauges();
    note_changes();
    return true;
}

void LivePanel::cycle() {
    cycle_gauges();
    note_changes();
}

void LivePanel::apply_ramp() {
    if (ramp_kt_per_second_ == 0) return;
    const PanelVariable *found = PANEL_VARIABLES;
    while (found->id != AIRSPEED) ++found;
    const PanelVariable &airspeed = *found;
    double next = bench_.host.variable(AIRSPEED) + ramp_kt_per_second_ / UPDATE_CYCLES_PER_SECOND;
    if (next <= airspeed.min || next >= airspeed.max) {
        next = std::min(airspeed.max, std::max(airspeed.min, next));
        ramp_kt_per_second_ = 0;
    }
    bench_.host.set_variable(AIRSPEED, next);
}

void LivePanel::set_ramp(double kt_per_second) {
    ramp_kt_per_second_ = kt_per_second;
}

// The panel order: the radio, then the slat gauge.
void LivePanel::cycle_gauges() {
    apply_ramp();
    sender_ = RADIO_GAUGE_NAME;
    bench_.host.cycle(*bench_.radio);
    sender_ = SLAT_GAUGE_NAME;
    slat_previous_airspeed_ = slat_cycle_airspeed_;
    slat_cycle_airspeed_ = bench_.host.variable(AIRSPEED);
    bench_.host.cycle(*bench_.slats);
    bench_.host.clear_key_events();  // the timeline keeps them
    memory_bytes_ = read_memory_file(memory_file_);
}

void LivePanel::note_changes() {
    std::string face = element_signature(*bench_.radio);
    std::string state = face;
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%u,%d,%llu,%.17g,%.17g,", bench_.host.com_radio().code(),
                  slat_position_, static_cast<unsigned long long>(timeline_.rows_recorded()),
                  bench_.host.variable(SPOILERS_HANDLE_POS), ramp_kt_per_second_);
    state += numbers;
    std::snprintf(numbers, sizeof numbers, "%.17g,%.17g,", slat_cycle_airspeed_, slat_previous_airspeed_);
    state += numbers;
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i) {
        std::snprintf(numbers, sizeof numbers, "%.17g,", bench_.host.variable(PANEL_VARIABLES[i].id));
        state += numbers;
    }
    state.append(memory_bytes_.begin(), memory_bytes_.end());
    state += std::to_string(memory_bytes_.size());
    state += ',' + std::to_string(lost_store_count_);

    bool changed = false;
    if (face != face_signature_) {
        face_signature_ = face;
        ++face_version_;
        changed = true;
    }
    if (state != state_signature_) {
        state_signature_ = state;
        changed = true;
    }
    if (changed) ++version_;
}

uint64_t LivePanel::elapsed_ms() const {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - started_)
                                     .count());
}

void LivePanel::mouse(const MouseRequest &request) {
    sender_ = RADIO_GAUGE_NAME;
    switch (request.action) {
    case MouseAction::press:
        bench_.host.mouse_press(*bench_.radio, request.x, request.y);
        break;
    case MouseAction::drag:
        bench_.host.mouse_drag(*bench_.radio, request.x, request.y);
        break;
    case MouseAction::release:
        bench_.host.mouse_release(*bench_.radio, request.x, request.y);
        break;
    }
    memory_bytes_ = read_memory_file(memory_file_);  // a store writes the file at once
    note_lost_stores();
}

void LivePanel::note_lost_stores() {
    for (std::string &message : take_lost_stores(bench_)) {
        lost_stores_.push_back({elapsed_ms(), std::move(message)});
        ++lost_store_count_;
    }
    if (lost_stores_.size() > LOST_STORES_SHOWN)
        lost_stores_.erase(lost_stores_.begin(),
                           lost_stores_.end() - static_cast<long>(LOST_STORES_SHOWN));
}

void LivePanel::set_variable(const VariableRequest &request) {
    bench_.host.set_variable(request.variable->id, request.value);
}

void LivePanel::reload_memories() {
    sender_ = RADIO_GAUGE_NAME;
    place_or_set_up(bench_, RADIO_GAUGE_NAME);
    memory_bytes_ = read_memory_file(memory_file_);
}

PanelSnapshot LivePanel::snapshot() {
    PanelSnapshot snapshot;
    snapshot.version = version_;
    snapshot.face_version = face_version_;
    snapshot.face_width = face_width_;
    snapshot.face_height = face_height_;
    snapshot.face_scale = FACE_SCALE;
    snapshot.display_text = bench_.radio->display_text();
    snapshot.com_code = bench_.host.com_radio().code();
    const ElementState *pointer = bench_.radio->first_of_kind(ELEMENT_TYPE_NEEDLE);
    snapshot.channel = pointer ? channel_at_pointer(pointer->value) : -1;
    const ElementState *indicator = bench_.radio->first_of_kind(ELEMENT_TYPE_SLIDER);
    snapshot.power = indicator ? power_at_indicator(indicator->value) : -1;
    snapshot.profile_folder = profile_folder_;
    snapshot.profile_temporary = profile_temporary_;
    snapshot.built_in_memories = built_in_memories_;
    snapshot.memory_file = memory_file_;
    snapshot.memory_slots = memory_slots(memory_bytes_);
    snapshot.lost_stores.assign(lost_stores_.rbegin(), lost_stores_.rend());
    snapshot.lost_store_count = lost_store_count_;
    for (const MouseArea &area : bench_.radio->areas)
        snapshot.areas.push_back({area.box.x, area.box.y, area.box.size_x, area.box.size_y,
                                  area.rect->cursor == CURSOR_HAND});
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i)
        snapshot.variables.push_back(bench_.host.variable(PANEL_VARIABLES[i].id));
    snapshot.slat_position = slat_position_;
    snapshot.spoilers_handle = bench_.host.variable(SPOILERS_HANDLE_POS);
    snapshot.flaps_handle = bench_.host.variable(FLAPS_HANDLE_POS);
    snapshot.g_force = bench_.host.variable(G_FORCE);
    snapshot.slat_cycle_airspeed = slat_cycle_airspeed_;
    snapshot.slat_previous_airspeed = slat_previous_airspeed_;
    snapshot.ramp_kt_per_second = ramp_kt_per_second_;
    snapshot.timeline.assign(timeline_.rows().rbegin(), timeline_.rows().rend());
    return snapshot;
}

bool LivePanel::face_png(std::vector<unsigned char> &png, uint64_t &face_version,
                         std::string &error) {
    if (face_png_version_ != face_version_) {
        std::vector<unsigned char> rendered;
        if (!render_gauge_png(*bench_.radio, FACE_SCALE, rendered, error)) return false;
        face_png_.swap(rendered);
        face_png_version_ = face_version_;
    }
    png = face_png_;
    face_version = face_png_version_;
    return true;
}
