// What the live panel shows: the snapshot for the page, its JSON kept for
// each change, the face's PNG kept for each face version, and the
// signatures that tell a change.
#include <cstdio>

#include "bench/face_renderer.h"
#include "bench/live/live_panel.h"
#include "bench/memory_file.h"
#include "bench/radio_controls.h"
#include "substitute_host/radio_face_reading.h"

namespace {

constexpr int FACE_SCALE = 3;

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

void LivePanel::note_changes() {
    if (!usable_) return;
    BenchPanel &bench = session_->panel();
    std::string face = element_signature(*bench.radio);
    std::string state = face;
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%u,%d,%llu,%.17g,%.17g,", bench.host.com_radio().code(),
                  slat_position_, static_cast<unsigned long long>(timeline_.rows_recorded()),
                  bench.host.variable(SPOILERS_HANDLE_POS), ramp_kt_per_second_);
    state += numbers;
    std::snprintf(numbers, sizeof numbers, "%.17g,%.17g,", slat_cycle_airspeed_, slat_previous_airspeed_);
    state += numbers;
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i) {
        std::snprintf(numbers, sizeof numbers, "%.17g,", bench.host.variable(PANEL_VARIABLES[i].id));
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

PanelSnapshot LivePanel::snapshot() {
    PanelSnapshot snapshot;
    snapshot.version = version_;
    snapshot.face_version = face_version_;
    snapshot.face_width = face_width_;
    snapshot.face_height = face_height_;
    snapshot.face_scale = FACE_SCALE;
    snapshot.recording = recording_open_;
    snapshot.recording_full = recording_open_ && !recorder_.recording();
    snapshot.recording_marks = recorder_.marks();
    snapshot.recording_started_ms = recording_started_ms_;
    snapshot.timeline.assign(timeline_.rows().rbegin(), timeline_.rows().rend());
    snapshot.panel_problem = problem_;
    if (!usable_) return snapshot;
    BenchPanel &bench = session_->panel();
    snapshot.display_text = bench.radio->display_text();
    snapshot.com_code = bench.host.com_radio().code();
    const ElementState *pointer = bench.radio->first_of_kind(ELEMENT_TYPE_NEEDLE);
    snapshot.channel = pointer ? channel_at_pointer(pointer->value) : -1;
    const ElementState *indicator = bench.radio->first_of_kind(ELEMENT_TYPE_SLIDER);
    snapshot.power = indicator ? power_at_indicator(indicator->value) : -1;
    snapshot.profile_folder = profile_folder_;
    snapshot.profile_temporary = profile_temporary_;
    snapshot.built_in_memories = built_in_memories_;
    snapshot.memory_file = memory_file_;
    snapshot.memory_slots = memory_slots(memory_bytes_);
    snapshot.lost_stores.assign(lost_stores_.rbegin(), lost_stores_.rend());
    snapshot.lost_store_count = lost_store_count_;
    for (const MouseArea &area : bench.radio->areas)
        snapshot.areas.push_back({area.box.x, area.box.y, area.box.size_x, area.box.size_y,
                                  area.rect->cursor == CURSOR_HAND});
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i)
        snapshot.variables.push_back(bench.host.variable(PANEL_VARIABLES[i].id));
    snapshot.slat_position = slat_position_;
    snapshot.spoilers_handle = bench.host.variable(SPOILERS_HANDLE_POS);
    snapshot.flaps_handle = bench.host.variable(FLAPS_HANDLE_POS);
    snapshot.g_force = bench.host.variable(G_FORCE);
    snapshot.slat_cycle_airspeed = slat_cycle_airspeed_;
    snapshot.slat_previous_airspeed = slat_previous_airspeed_;
    snapshot.ramp_kt_per_second = ramp_kt_per_second_;
    return snapshot;
}

// The rows' repeat counts move on every cycle without a new version: the
// reply is built again for them too, at most once a cycle.
const std::string &LivePanel::state_json() {
    if (state_json_version_ != version_ || state_json_events_ != timeline_.events_recorded()) {
        state_json_ = snapshot_json(snapshot());
        state_json_version_ = version_;
        state_json_events_ = timeline_.events_recorded();
    }
    return state_json_;
}

bool LivePanel::face_png(const std::string *&png, uint64_t &face_version, std::string &error) {
    if (!usable_) {
        error = problem_;
        return false;
    }
    if (face_png_version_ != face_version_) {
        std::vector<unsigned char> rendered;
        if (!render_gauge_png(*session_->panel().radio, FACE_SCALE, rendered, error)) return false;
        face_png_.assign(rendered.begin(), rendered.end());
        face_png_version_ = face_version_;
    }
    png = &face_png_;
    face_version = face_png_version_;
    return true;
}
