#include "bench/live/live_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bench/face_renderer.h"
#include "bench/key_event_names.h"
#include "bench/live/built_in_memories.h"
#include "bench/memory_file.h"
#include "bench/radio_controls.h"
#include "bench/scenario/scenario.h"
#include "bench/scenario/update_cycles.h"
#include "kernel_control.h"
#include "substitute_host/radio_face_reading.h"

namespace {

constexpr int FACE_SCALE = 3;
constexpr size_t TIMELINE_ROWS = 200;
constexpr size_t LOST_STORES_SHOWN = 5;
constexpr size_t SELECTOR_POINTER = 5;  // in RADIO_ELEMENT_NAMES
constexpr size_t POWER_INDICATOR = 6;
const char *const CONTROLS[] = {"outer", "inner", "selector", "store", "power"};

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

// The value the radio's element at `index` of the chain returned, if the
// chain has there what a scenario's `expect value` looks for.
double element_value(const GaugeInstance &radio, size_t index) {
    if (index >= radio.elements.size() ||
        radio.elements[index].element->element_type != RADIO_ELEMENT_NAMES[index].kind)
        return 0;
    return radio.elements[index].value;
}

std::vector<std::pair<ID32, double>> initial_variables() {
    std::vector<std::pair<ID32, double>> variables;
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i)
        variables.push_back({PANEL_VARIABLES[i].id, PANEL_VARIABLES[i].initial});
    return variables;
}

const PanelVariable &airspeed_variable() {
    const PanelVariable *found = PANEL_VARIABLES;
    while (found->id != AIRSPEED) ++found;
    return *found;
}

std::string memories_text(const std::vector<float> &slots) {
    std::string text;
    for (float slot : slots)
        text += (text.empty() ? "" : " ") + frequency_code_text(static_cast<UINT32>(slot));
    return text;
}

}  // namespace

LivePanel::LivePanel(size_t max_recording_bytes)
    : clock_(GetTickCount()),
      timeline_(TIMELINE_ROWS),
      recorder_(max_recording_bytes),
      started_(std::chrono::steady_clock::now()) {}

LivePanel::~LivePanel() = default;

bool LivePanel::open(const std::string &module_path, const std::string &profile_folder,
                     std::string &error) {
    module_path_ = module_path;
    profile_folder_ = profile_folder;
    memory_file_ = memory_file_path(profile_folder);
    clock_.start_count(elapsed_ms());
    if (!load(initial_variables(), true, error)) return false;
    face_width_ = bench_->radio->elements[0].bitmaps[0].width;
    face_height_ = bench_->radio->elements[0].bitmaps[0].height;
    cycle_gauges();
    note_changes();
    return true;
}

// A fresh host with the module, the variables, and both gauges placed at
// the count's time 0.
bool LivePanel::load(const std::vector<std::pair<ID32, double>> &variables, bool learn,
                     std::string &error) {
    usable_ = false;
    bench_.reset();  // unloads the module first: one host at a time
    if (learn) learn_built_in_memories(module_path_, built_in_memories_);
    bench_ = std::make_unique<BenchPanel>();
    now_ms_ = 0;
    substitute_kernel_set_tick(clock_.tick(now_ms_));
    if (!open_bench_panel(*bench_, module_path_, profile_folder_, error)) return false;
    for (const auto &variable : variables) bench_->host.set_variable(variable.first, variable.second);
    bench_->host.on_key_event = [this](const KeyEvent &event) {
        timeline_.record(sender_, event.id, event.value, clock_.panel_ms(now_ms_));
        if (std::strcmp(sender_, SLAT_GAUGE_NAME) == 0 && event.id == KEY_SPOILERS_SET)
            slat_position_ = static_cast<int>(event.value);
    };
    sender_ = RADIO_GAUGE_NAME;
    place_or_set_up(*bench_, RADIO_GAUGE_NAME);
    sender_ = SLAT_GAUGE_NAME;
    place_or_set_up(*bench_, SLAT_GAUGE_NAME);
    if (!bench_->radio || !bench_->slats) {
        error = module_path_ + ": the module has no gauge named " +
                (bench_->radio ? SLAT_GAUGE_NAME : RADIO_GAUGE_NAME);
        return false;
    }
    if (bench_->radio->elements.empty() || bench_->radio->elements[0].bitmaps.empty()) {
        error = "the radio's face bitmap did not load";
        for (const std::string &problem : bench_->host.problems()) error += "; " + problem;
        return false;
    }
    usable_ = true;
    return true;
}

void LivePanel::cycle() {
    cycle_gauges();
    note_changes();
}

// The panel order: the radio, then the slat gauge.
void LivePanel::cycle_gauges() {
    if (!usable_) return;
    if (recorder_.recording() && !recorder_.has_room(cycle_clock_ms(clock_.cycles())))
        end_recording("the recording is full: it ends here");
    now_ms_ = clock_.next_cycle();
    substitute_kernel_set_tick(clock_.tick(now_ms_));
    apply_ramp();
    sender_ = RADIO_GAUGE_NAME;
    bench_->host.cycle(*bench_->radio);
    sender_ = SLAT_GAUGE_NAME;
    slat_previous_airspeed_ = slat_cycle_airspeed_;
    slat_cycle_airspeed_ = bench_->host.variable(AIRSPEED);
    bench_->host.cycle(*bench_->slats);
    bench_->host.clear_key_events();  // the timeline keeps them
    memory_bytes_ = read_memory_file(memory_file_);
}

// An action from the page comes between two cycles: it takes its time and
// the host clock from the panel's clock, after the cycles run so far. A
// recording that has no room left for it ends first.
bool LivePanel::begin_action() {
    if (!usable_) return false;
    now_ms_ = clock_.action_time(elapsed_ms());
    substitute_kernel_set_tick(clock_.tick(now_ms_));
    if (recorder_.recording() && !recorder_.has_room(now_ms_))
        end_recording("the recording is full: it ends here");
    return true;
}

void LivePanel::start_ramp(double kt_per_second) {
    bool was_ramping = ramp_.has_value();
    ramp_.reset();
    ramp_kt_per_second_ = 0;
    const PanelVariable &airspeed = airspeed_variable();
    double from = bench_->host.variable(AIRSPEED);
    double to = kt_per_second > 0 ? airspeed.max : airspeed.min;
    double duration_ms = kt_per_second == 0 ? 0 : std::round(std::fabs(to - from) / std::fabs(kt_per_second) * 1000);
    if (duration_ms < 1) {
        // Stopped, or at the end of the range already: held where it is.
        if (was_ramping && recorder_.recording()) recorder_.set_variable(now_ms_, AIRSPEED, from);
        return;
    }
    ramp_ = Ramp{static_cast<uint32_t>(now_ms_), static_cast<uint32_t>(duration_ms), from, to};
    ramp_kt_per_second_ = kt_per_second;
    if (recorder_.recording()) recorder_.ramp(now_ms_, AIRSPEED, to, ramp_->duration_ms);
}

void LivePanel::apply_ramp() {
    if (!ramp_) return;
    bool done = false;
    bench_->host.set_variable(AIRSPEED, ramp_value(*ramp_, static_cast<uint32_t>(now_ms_), done));
    if (!done) return;
    ramp_.reset();
    ramp_kt_per_second_ = 0;
}

void LivePanel::set_ramp(double kt_per_second) {
    if (begin_action()) start_ramp(kt_per_second);
}

void LivePanel::note_changes() {
    if (!usable_) return;
    std::string face = element_signature(*bench_->radio);
    std::string state = face;
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%u,%d,%llu,%.17g,%.17g,", bench_->host.com_radio().code(),
                  slat_position_, static_cast<unsigned long long>(timeline_.rows_recorded()),
                  bench_->host.variable(SPOILERS_HANDLE_POS), ramp_kt_per_second_);
    state += numbers;
    std::snprintf(numbers, sizeof numbers, "%.17g,%.17g,", slat_cycle_airspeed_, slat_previous_airspeed_);
    state += numbers;
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i) {
        std::snprintf(numbers, sizeof numbers, "%.17g,", bench_->host.variable(PANEL_VARIABLES[i].id));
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
    if (!begin_action()) return;
    sender_ = RADIO_GAUGE_NAME;
    bool recording = recorder_.recording();
    switch (request.action) {
    case MouseAction::press:
        if (recording) recorder_.press(now_ms_, request.x, request.y, control_at(request.x, request.y));
        bench_->host.mouse_press(*bench_->radio, request.x, request.y);
        break;
    case MouseAction::drag:
        if (recording) recorder_.drag(now_ms_, request.x, request.y);
        bench_->host.mouse_drag(*bench_->radio, request.x, request.y);
        break;
    case MouseAction::release:
        if (recording) recorder_.release(now_ms_, request.x, request.y);
        bench_->host.mouse_release(*bench_->radio, request.x, request.y);
        break;
    }
    memory_bytes_ = read_memory_file(memory_file_);  // a store writes the file at once
    note_lost_stores();
}

void LivePanel::note_lost_stores() {
    for (std::string &message : take_lost_stores(*bench_)) {
        lost_stores_.push_back({clock_.panel_ms(now_ms_), std::move(message)});
        ++lost_store_count_;
    }
    if (lost_stores_.size() > LOST_STORES_SHOWN)
        lost_stores_.erase(lost_stores_.begin(),
                           lost_stores_.end() - static_cast<long>(LOST_STORES_SHOWN));
}

// The radio control whose area a press at the point goes to, or empty.
std::string LivePanel::control_at(int x, int y) const {
    const MouseArea *pressed = bench_->host.area_at(*bench_->radio, x, y);
    int cx = 0, cy = 0;
    for (const char *control : CONTROLS)
        if (pressed && radio_control_point(bench_->host, *bench_->radio, control, cx, cy) &&
            bench_->host.area_at(*bench_->radio, cx, cy) == pressed)
            return control;
    return "";
}

void LivePanel::set_variable(const VariableRequest &request) {
    if (!begin_action()) return;
    bench_->host.set_variable(request.variable->id, request.value);
    if (recorder_.recording()) recorder_.set_variable(now_ms_, request.variable->id, request.value);
    if (request.variable->id == AIRSPEED && ramp_) start_ramp(ramp_kt_per_second_);
}

void LivePanel::reload_memories() {
    if (!begin_action()) return;
    sender_ = RADIO_GAUGE_NAME;
    if (recorder_.recording())
        recorder_.place(now_ms_, RADIO_GAUGE_NAME, "Reload: the radio set up again");
    place_or_set_up(*bench_, RADIO_GAUGE_NAME);
    memory_bytes_ = read_memory_file(memory_file_);
}

bool LivePanel::start_recording(std::string &error) {
    recording_open_ = false;
    std::vector<std::pair<ID32, double>> variables = initial_variables();
    if (bench_)
        for (auto &variable : variables) variable.second = bench_->host.variable(variable.first);
    ramp_.reset();
    ramp_kt_per_second_ = 0;
    slat_position_ = -1;
    slat_cycle_airspeed_ = slat_previous_airspeed_ = 0;  // as a fresh slat gauge starts
    clock_.start_count(elapsed_ms());
    timeline_.start_new_rows();
    if (!load(variables, false, error)) {
        error = "cannot load the module again to record: " + error;
        problem_ = error;
        bench_.reset();
        ++version_;
        return false;
    }
    RecordingStart start;
    start.comments = {
        "Recorded on the live page of panelbench serve. Replay it with:",
        "    panelbench run FILE",
        "Times are ms from Record. Each action comes after the same update cycles",
        "as on the page, with the host clock the page's panel showed.",
    };
    std::vector<float> slots = memory_slots(read_memory_file(memory_file_));
    std::vector<float> built_in(built_in_memories_.begin(), built_in_memories_.end());
    if (!slots.empty() && slots != built_in)
        start.comments.push_back("The radio read its memories from its file (" + memories_text(slots) +
                                 "); a replay reads them only with --profile DIR holding that file.");
    start.clock_tick = clock_.tick(0);
    start.variables = variables;
    start.gauges = {RADIO_GAUGE_NAME, SLAT_GAUGE_NAME};
    recorder_.start(start);
    memory_at_record_ = read_memory_file(memory_file_);
    recording_open_ = true;
    recording_started_ms_ = clock_.count_start_ms();
    cycle_gauges();
    note_changes();
    ++version_;  // the page shows the recording under way
    return true;
}

ShownOnPage LivePanel::shown() const {
    ShownOnPage shown{bench_->radio->display_text(), element_value(*bench_->radio, SELECTOR_POINTER),
                      element_value(*bench_->radio, POWER_INDICATOR),
                      bench_->host.variable(SPOILERS_HANDLE_POS), {}};
    if (!memory_bytes_.empty() && memory_bytes_ != memory_at_record_)
        shown.memories = memory_slots(memory_bytes_);
    return shown;
}

void LivePanel::end_recording(const std::string &why) {
    recorder_.stop(now_ms_, shown(), why);
    ++version_;
}

bool LivePanel::mark(std::string &reason) {
    reason = recording_open_ ? RECORDING_FULL : NOT_RECORDING;
    if (!recorder_.recording() || !begin_action() || !recorder_.recording()) return false;
    recorder_.mark(now_ms_, shown());
    ++version_;
    return true;
}

bool LivePanel::stop_recording(std::string &scenario) {
    if (!recording_open_) return false;
    if (recorder_.recording() && begin_action() && recorder_.recording()) end_recording("Stop");
    recording_open_ = false;
    ++version_;
    scenario = recorder_.text();
    return true;
}

std::string LivePanel::finish_recording() {
    if (recorder_.recording() && begin_action() && recorder_.recording())
        end_recording("the server stopped");
    recording_open_ = false;
    return recorder_.text();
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
    snapshot.display_text = bench_->radio->display_text();
    snapshot.com_code = bench_->host.com_radio().code();
    const ElementState *pointer = bench_->radio->first_of_kind(ELEMENT_TYPE_NEEDLE);
    snapshot.channel = pointer ? channel_at_pointer(pointer->value) : -1;
    const ElementState *indicator = bench_->radio->first_of_kind(ELEMENT_TYPE_SLIDER);
    snapshot.power = indicator ? power_at_indicator(indicator->value) : -1;
    snapshot.profile_folder = profile_folder_;
    snapshot.profile_temporary = profile_temporary_;
    snapshot.built_in_memories = built_in_memories_;
    snapshot.memory_file = memory_file_;
    snapshot.memory_slots = memory_slots(memory_bytes_);
    snapshot.lost_stores.assign(lost_stores_.rbegin(), lost_stores_.rend());
    snapshot.lost_store_count = lost_store_count_;
    for (const MouseArea &area : bench_->radio->areas)
        snapshot.areas.push_back({area.box.x, area.box.y, area.box.size_x, area.box.size_y,
                                  area.rect->cursor == CURSOR_HAND});
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i)
        snapshot.variables.push_back(bench_->host.variable(PANEL_VARIABLES[i].id));
    snapshot.slat_position = slat_position_;
    snapshot.spoilers_handle = bench_->host.variable(SPOILERS_HANDLE_POS);
    snapshot.flaps_handle = bench_->host.variable(FLAPS_HANDLE_POS);
    snapshot.g_force = bench_->host.variable(G_FORCE);
    snapshot.slat_cycle_airspeed = slat_cycle_airspeed_;
    snapshot.slat_previous_airspeed = slat_previous_airspeed_;
    snapshot.ramp_kt_per_second = ramp_kt_per_second_;
    return snapshot;
}

bool LivePanel::face_png(std::vector<unsigned char> &png, uint64_t &face_version,
                         std::string &error) {
    if (!usable_) {
        error = problem_;
        return false;
    }
    if (face_png_version_ != face_version_) {
        std::vector<unsigned char> rendered;
        if (!render_gauge_png(*bench_->radio, FACE_SCALE, rendered, error)) return false;
        face_png_.swap(rendered);
        face_png_version_ = face_version_;
    }
    png = face_png_;
    face_version = face_png_version_;
    return true;
}
