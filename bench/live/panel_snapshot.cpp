#include "bench/live/panel_snapshot.h"

#include <cmath>
#include <cstdio>

#include "bench/key_event_names.h"
#include "bench/slat_speeds.h"

namespace {

void append_string(std::string &json, const std::string &text) {
    json += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += static_cast<char>(c);
        }
    }
    json += '"';
}

void append_number(std::string &json, double value) {
    if (!std::isfinite(value)) {
        json += "null";
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    json += text;
}

void append_field(std::string &json, const char *name) {
    if (json.back() != '{') json += ',';
    append_string(json, name);
    json += ':';
}

void append_number_field(std::string &json, const char *name, double value) {
    append_field(json, name);
    append_number(json, value);
}

// A count or position that is null where it is negative.
void append_optional_field(std::string &json, const char *name, int value) {
    append_field(json, name);
    if (value < 0) json += "null"; else append_number(json, value);
}

void append_string_field(std::string &json, const char *name, const std::string &value) {
    append_field(json, name);
    append_string(json, value);
}

// A memory slot's frequency, or null for a float that is no code.
void append_slot(std::string &json, float slot) {
    if (!(slot >= 0 && slot <= 0xFFFF)) {
        json += "null";
        return;
    }
    append_string(json, frequency_code_text(static_cast<unsigned>(slot)));
}

void append_memories(std::string &json, const PanelSnapshot &snapshot) {
    append_field(json, "memories");
    json += '{';
    append_string_field(json, "profile", snapshot.profile_folder);
    append_field(json, "temporary");
    json += snapshot.profile_temporary ? "true" : "false";
    append_string_field(json, "file", snapshot.memory_file);
    append_field(json, "channels");
    json += '[';
    for (size_t i = 0; i < snapshot.memory_slots.size(); ++i) {
        if (i) json += ',';
        append_slot(json, snapshot.memory_slots[i]);
    }
    json += ']';
    append_field(json, "not_kept");
    json += '[';
    for (size_t i = 0; i < snapshot.lost_stores.size(); ++i) {
        if (i) json += ',';
        json += '{';
        append_number_field(json, "ms", static_cast<double>(snapshot.lost_stores[i].at_ms));
        append_string_field(json, "message", snapshot.lost_stores[i].message);
        json += '}';
    }
    json += ']';
    append_number_field(json, "not_kept_count", static_cast<double>(snapshot.lost_store_count));
    append_field(json, "built_in");
    json += '[';
    for (size_t i = 0; i < snapshot.built_in_memories.size(); ++i) {
        if (i) json += ',';
        append_string(json, frequency_code_text(snapshot.built_in_memories[i]));
    }
    json += "]}";
}

void append_areas(std::string &json, const PanelSnapshot &snapshot) {
    append_field(json, "areas");
    json += '[';
    for (size_t i = 0; i < snapshot.areas.size(); ++i) {
        const FaceArea &area = snapshot.areas[i];
        if (i) json += ',';
        json += '{';
        append_number_field(json, "x", area.x);
        append_number_field(json, "y", area.y);
        append_number_field(json, "width", area.width);
        append_number_field(json, "height", area.height);
        append_field(json, "hand");
        json += area.hand ? "true" : "false";
        json += '}';
    }
    json += ']';
}

void append_variables(std::string &json, const PanelSnapshot &snapshot) {
    append_field(json, "variables");
    json += '[';
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT && i < snapshot.variables.size(); ++i) {
        const PanelVariable &variable = PANEL_VARIABLES[i];
        if (i) json += ',';
        json += '{';
        append_string_field(json, "name", variable.name);
        append_number_field(json, "id", variable.id);
        append_string_field(json, "label", variable.label);
        append_number_field(json, "min", variable.min);
        append_number_field(json, "max", variable.max);
        append_number_field(json, "step", variable.step);
        append_string_field(json, "unit", variable.unit);
        append_number_field(json, "per_unit", variable.per_unit);
        append_number_field(json, "value", snapshot.variables[i]);
        json += '}';
    }
    json += ']';
}

void append_timeline(std::string &json, const PanelSnapshot &snapshot) {
    append_field(json, "timeline");
    json += '[';
    for (size_t i = 0; i < snapshot.timeline.size(); ++i) {
        const TimelineRow &row = snapshot.timeline[i];
        if (i) json += ',';
        json += '{';
        append_number_field(json, "number", static_cast<double>(row.number));
        append_string_field(json, "gauge", row.gauge);
        append_number_field(json, "id", row.id);
        append_string_field(json, "name", key_event_name(row.id));
        append_number_field(json, "value", row.value);
        if (row.id == KEY_COM_RADIO_SET) append_string_field(json, "frequency", frequency_code_text(row.value));
        append_number_field(json, "first_ms", static_cast<double>(row.first_ms));
        append_number_field(json, "last_ms", static_cast<double>(row.last_ms));
        append_number_field(json, "repeats", static_cast<double>(row.repeats));
        json += '}';
    }
    json += ']';
}

// The spoiler handle and the slats' state it shows: out above 1, in below
// 1, as the slat gauge reads it.
void append_slat_state(std::string &json, const PanelSnapshot &snapshot) {
    append_number_field(json, "handle", snapshot.spoilers_handle);
    const char *state = snapshot.spoilers_handle > 1   ? "deployed"
                        : snapshot.spoilers_handle < 1 ? "retracted"
                                                       : "between";
    append_string_field(json, "state", state);
    append_number_field(json, "ramp", snapshot.ramp_kt_per_second);
}

// The two speeds at the flap handle and G force now, and the flap band.
void append_slat_speeds(std::string &json, const PanelSnapshot &snapshot) {
    SlatSpeeds speeds = slat_speeds(snapshot.flaps_handle, snapshot.g_force);
    append_field(json, "speeds");
    json += '{';
    append_number_field(json, "retract_kt", speeds.retract_kt);
    append_number_field(json, "deploy_kt", speeds.deploy_kt);
    append_string_field(json, "band", flap_band_words(snapshot.flaps_handle));
    json += '}';
}

// How the gauge saw the speed on its last cycle: that cycle's airspeed
// against the single-precision copy it kept of the cycle before's.
void append_speed_trend(std::string &json, const PanelSnapshot &snapshot) {
    double kept = kept_airspeed(snapshot.slat_previous_airspeed);
    append_field(json, "trend");
    json += '{';
    append_number_field(json, "airspeed", snapshot.slat_cycle_airspeed);
    append_field(json, "kept");
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", kept);  // a float's every digit
    json += std::isfinite(kept) ? text : "null";
    append_field(json, "rising");
    json += kept < snapshot.slat_cycle_airspeed ? "true" : "false";
    json += '}';
}

}  // namespace

std::string snapshot_json(const PanelSnapshot &snapshot) {
    std::string json = "{";
    append_number_field(json, "version", static_cast<double>(snapshot.version));
    append_number_field(json, "face_version", static_cast<double>(snapshot.face_version));
    append_field(json, "face");
    json += '{';
    append_number_field(json, "width", snapshot.face_width);
    append_number_field(json, "height", snapshot.face_height);
    append_number_field(json, "scale", snapshot.face_scale);
    if (!snapshot.window_name.empty()) append_string_field(json, "window", snapshot.window_name);
    json += '}';

    append_field(json, "radio");
    json += '{';
    append_string_field(json, "display", snapshot.display_text);
    append_string_field(json, "frequency", frequency_code_text(snapshot.com_code));
    append_number_field(json, "frequency_code", snapshot.com_code);
    append_optional_field(json, "channel", snapshot.channel);
    append_optional_field(json, "power", snapshot.power);
    json += '}';

    append_memories(json, snapshot);
    append_areas(json, snapshot);

    append_field(json, "slats");
    json += '{';
    append_variables(json, snapshot);
    append_optional_field(json, "position", snapshot.slat_position);
    append_slat_state(json, snapshot);
    append_slat_speeds(json, snapshot);
    append_speed_trend(json, snapshot);
    json += '}';

    append_field(json, "recording");
    json += '{';
    append_field(json, "active");
    json += snapshot.recording ? "true" : "false";
    append_field(json, "full");
    json += snapshot.recording_full ? "true" : "false";
    append_number_field(json, "marks", snapshot.recording_marks);
    append_number_field(json, "started_ms", static_cast<double>(snapshot.recording_started_ms));
    json += '}';
    append_string_field(json, "problem", snapshot.panel_problem);

    append_timeline(json, snapshot);
    json += '}';
    return json;
}
