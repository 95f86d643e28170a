#include "bench/live/panel_snapshot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "bench/key_event_names.h"
#include "bench/memory_file.h"
#include "bench/slat_speeds.h"

using Json = nlohmann::ordered_json;  // the fields in the order written

// The rows of the JSON's lists, found by nlohmann/json beside their types.
static void to_json(Json &json, const LostStore &lost) {
    json = {{"ms", lost.at_ms}, {"message", lost.message}};
}

static void to_json(Json &json, const FaceArea &area) {
    json = {{"x", area.x}, {"y", area.y}, {"width", area.width}, {"height", area.height},
            {"hand", area.hand}};
}

static void to_json(Json &json, const FaceControl &control) {
    json = {{"name", control.name}, {"x", control.x}, {"y", control.y}, {"width", control.width},
            {"height", control.height}, {"press_x", control.press_x}, {"press_y", control.press_y},
            {"step", control.step}, {"axis", control.vertical ? "y" : "x"}};
}

static void to_json(Json &json, const TimelineRow &row) {
    json = {{"number", row.number}, {"gauge", row.gauge}, {"id", row.id},
            {"name", key_event_name(row.id)}, {"value", row.value}};
    if (row.id == KEY_COM_RADIO_SET) json["frequency"] = frequency_code_text(row.value);
    json["first_ms"] = row.first_ms;
    json["last_ms"] = row.last_ms;
    json["repeats"] = row.repeats;
}

namespace {

// A number as the page reads it: a whole one without a point, others to
// `digits` significant digits, null when not finite.
Json number(double value, int digits = 10) {
    if (!std::isfinite(value)) return nullptr;
    if (value == std::floor(value) && std::fabs(value) < 1e15) return static_cast<int64_t>(value);
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return std::strtod(text, nullptr);
}

// A count or position that is null where it is negative.
Json optional(int value) { return value < 0 ? Json(nullptr) : Json(value); }

// A memory slot's frequency, or null for a float that is no code.
Json slot(float value) {
    std::string text = slot_frequency_text(value);
    return text.empty() ? Json(nullptr) : Json(text);
}

Json memories(const PanelSnapshot &snapshot) {
    Json channels = Json::array(), built_in = Json::array();
    for (float value : snapshot.memory_slots) channels.push_back(slot(value));
    for (unsigned code : snapshot.built_in_memories) built_in.push_back(frequency_code_text(code));
    return {{"profile", snapshot.profile_folder}, {"temporary", snapshot.profile_temporary},
            {"file", snapshot.memory_file},       {"channels", channels},
            {"not_kept", snapshot.lost_stores},   {"not_kept_count", snapshot.lost_store_count},
            {"built_in", built_in}};
}

Json variables(const PanelSnapshot &snapshot) {
    Json variables = Json::array();
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT && i < snapshot.variables.size(); ++i) {
        const HostVariable &variable = PANEL_VARIABLES[i];
        variables.push_back({{"name", variable.name}, {"id", variable.id},
                             {"label", variable.label}, {"min", number(variable.min)},
                             {"max", number(variable.max)}, {"step", number(variable.step)},
                             {"unit", variable.unit}, {"per_unit", number(variable.per_unit)},
                             {"value", number(snapshot.variables[i])}});
    }
    return variables;
}

// The spoiler handle and the slats' state it shows (out above 1, in below
// 1, as the slat gauge reads it); the two speeds at the flap handle and G
// force now, with the flap band; and how the gauge saw the speed on its
// last cycle: that cycle's airspeed against the single-precision copy it
// kept of the cycle before's.
Json slats(const PanelSnapshot &snapshot) {
    auto value = [&](ID32 id) {
        size_t index = static_cast<size_t>(host_variable(id) - PANEL_VARIABLES);
        return index < snapshot.variables.size() ? snapshot.variables[index] : 0.0;
    };
    double flaps_handle = value(FLAPS_HANDLE_POS);
    SlatSpeeds speeds = slat_speeds(flaps_handle, value(G_FORCE));
    double kept = kept_airspeed(snapshot.slat_previous_airspeed);
    const char *state = snapshot.spoilers_handle > 1   ? "deployed"
                        : snapshot.spoilers_handle < 1 ? "retracted"
                                                       : "between";
    return {{"variables", variables(snapshot)},
            {"position", optional(snapshot.slat_position)},
            {"handle", number(snapshot.spoilers_handle)},
            {"state", state},
            {"ramp", number(snapshot.ramp_kt_per_second)},
            {"speeds", {{"retract_kt", number(speeds.retract_kt)},
                        {"deploy_kt", number(speeds.deploy_kt)},
                        {"band", flap_band_words(flaps_handle)}}},
            {"trend", {{"airspeed", number(snapshot.slat_cycle_airspeed)},
                       {"kept", number(kept, 9)},  // a float's every digit
                       {"rising", kept < snapshot.slat_cycle_airspeed}}}};
}

}  // namespace

std::string snapshot_json(const PanelSnapshot &snapshot) {
    Json radio = {{"display", snapshot.display_text},
                  {"frequency", frequency_code_text(snapshot.com_code)},
                  {"frequency_code", snapshot.com_code},
                  {"channel", optional(snapshot.channel)},
                  {"power", optional(snapshot.power)}};
    Json recording = {{"active", snapshot.recording},
                      {"full", snapshot.recording_full},
                      {"marks", snapshot.recording_marks},
                      {"started_ms", snapshot.recording_started_ms},
                      {"recorded", snapshot.recorded}};
    Json face = {{"width", snapshot.face_width},
                 {"height", snapshot.face_height},
                 {"scale", snapshot.face_scale}};
    if (!snapshot.window_name.empty()) face["window"] = snapshot.window_name;
    Json state = {{"version", snapshot.version},
                  {"face_version", snapshot.face_version},
                  {"face", face},
                  {"radio", radio},
                  {"memories", memories(snapshot)},
                  {"areas", snapshot.areas},
                  {"controls", snapshot.controls},
                  {"radio_box", {{"x", snapshot.radio_box.x}, {"y", snapshot.radio_box.y},
                                 {"width", snapshot.radio_box.width}, {"height", snapshot.radio_box.height}}},
                  {"slats", slats(snapshot)},
                  {"recording", recording},
                  {"problem", snapshot.panel_problem},
                  {"timeline", snapshot.timeline},
                  {"served_since_us", snapshot.served_since_us}};
    if (!snapshot.window_name.empty())
        state["window"] = {{"problem", snapshot.window_problem}, {"warnings", snapshot.window_warnings}};
    // Text the module wrote may be any bytes: replaced, not thrown on.
    return state.dump(-1, ' ', false, Json::error_handler_t::replace);
}
