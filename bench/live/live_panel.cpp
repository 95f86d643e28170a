#include "bench/live/live_panel.h"

#include <cstdio>
#include <cstring>

#include "bench/face_renderer.h"
#include "bench/live/memory_file.h"

namespace {

constexpr const char *RADIO_GAUGE = "Com_AR3201";
constexpr const char *SLAT_GAUGE = "Becs";
constexpr std::chrono::microseconds CYCLE_PERIOD{1000000 / 18};
constexpr int FACE_SCALE = 3;
constexpr size_t TIMELINE_ROWS = 200;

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

LivePanel::~LivePanel() { stop(); }

bool LivePanel::open(const std::string &module_path, const std::string &resource_script,
                     std::string &error) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!bitmaps_.open(resource_script, error)) return false;
    if (!host_.load(module_path, error)) return false;
    host_.set_bitmap_source(&bitmaps_);
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i)
        host_.set_variable(PANEL_VARIABLES[i].id, PANEL_VARIABLES[i].initial);
    host_.on_key_event = [this](const KeyEvent &event) {
        timeline_.record(sender_, event.id, event.value, elapsed_ms());
        if (std::strcmp(sender_, SLAT_GAUGE) == 0 && event.id == KEY_SLATS_SET)
            slat_position_ = static_cast<int>(event.value);
    };

    sender_ = RADIO_GAUGE;
    radio_ = host_.place(RADIO_GAUGE);
    sender_ = SLAT_GAUGE;
    slats_ = host_.place(SLAT_GAUGE);
    if (!radio_ || !slats_) {
        error = module_path + ": the module has no gauge named " +
                (radio_ ? SLAT_GAUGE : RADIO_GAUGE);
        return false;
    }
    if (radio_->elements.empty() || radio_->elements[0].bitmaps.empty()) {
        error = "the radio's face bitmap did not load";
        for (const std::string &problem : host_.problems()) error += "; " + problem;
        return false;
    }
    face_width_ = radio_->elements[0].bitmaps[0].width;
    face_height_ = radio_->elements[0].bitmaps[0].height;
    memory_file_ = memory_file_path();
    cycle_gauges();
    note_changes();
    return true;
}

void LivePanel::start() {
    if (running_.exchange(true)) return;
    loop_ = std::thread([this] { run_loop(); });
}

void LivePanel::stop() {
    if (!running_.exchange(false)) return;
    changed_.notify_all();
    loop_.join();
}

void LivePanel::run_loop() {
    auto next = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> guard(lock_);
    while (running_) {
        cycle_gauges();
        note_changes();
        next += CYCLE_PERIOD;
        changed_.wait_until(guard, next, [this] { return !running_; });
    }
}

void LivePanel::cycle_gauges() {
    sender_ = RADIO_GAUGE;
    host_.cycle(*radio_);
    sender_ = SLAT_GAUGE;
    host_.cycle(*slats_);
    host_.clear_key_events();  // the timeline keeps them
    memory_bytes_ = read_memory_file(memory_file_);
}

void LivePanel::note_changes() {
    std::string face = element_signature(*radio_);
    std::string state = face;
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%u,%d,%llu,", host_.com_radio().code(),
                  slat_position_, static_cast<unsigned long long>(timeline_.rows_recorded()));
    state += numbers;
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i) {
        std::snprintf(numbers, sizeof numbers, "%.17g,", host_.variable(PANEL_VARIABLES[i].id));
        state += numbers;
    }
    state.append(memory_bytes_.begin(), memory_bytes_.end());
    state += std::to_string(memory_bytes_.size());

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
    if (changed) {
        ++version_;
        changed_.notify_all();
    }
}

uint64_t LivePanel::elapsed_ms() const {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - started_)
                                     .count());
}

void LivePanel::mouse(const MouseRequest &request) {
    std::lock_guard<std::mutex> guard(lock_);
    sender_ = RADIO_GAUGE;
    switch (request.action) {
    case MouseAction::press:
        host_.mouse_press(*radio_, request.x, request.y);
        break;
    case MouseAction::drag:
        host_.mouse_drag(*radio_, request.x, request.y);
        break;
    case MouseAction::release:
        host_.mouse_release(*radio_, request.x, request.y);
        break;
    }
    memory_bytes_ = read_memory_file(memory_file_);  // a store writes the file at once
}

void LivePanel::set_variable(const VariableRequest &request) {
    std::lock_guard<std::mutex> guard(lock_);
    host_.set_variable(request.variable->id, request.value);
}

void LivePanel::reload_memories() {
    std::lock_guard<std::mutex> guard(lock_);
    sender_ = RADIO_GAUGE;
    host_.set_up(*radio_);
    memory_bytes_ = read_memory_file(memory_file_);
}

PanelSnapshot LivePanel::snapshot() {
    std::lock_guard<std::mutex> guard(lock_);
    PanelSnapshot snapshot;
    snapshot.version = version_;
    snapshot.face_version = face_version_;
    snapshot.face_width = face_width_;
    snapshot.face_height = face_height_;
    snapshot.face_scale = FACE_SCALE;
    snapshot.display_text = radio_->display_text();
    snapshot.com_code = host_.com_radio().code();
    const ElementState *pointer = radio_->first_of_kind(ELEMENT_TYPE_NEEDLE);
    snapshot.channel = pointer ? channel_at_pointer(pointer->value) : -1;
    const ElementState *indicator = radio_->first_of_kind(ELEMENT_TYPE_SLIDER);
    snapshot.power = indicator ? power_at_indicator(indicator->value) : -1;
    snapshot.memory_file = memory_file_;
    snapshot.memory_slots = memory_slots(memory_bytes_);
    for (const MouseArea &area : radio_->areas)
        snapshot.areas.push_back({area.box.x, area.box.y, area.box.width, area.box.height,
                                  area.rect->cursor == CURSOR_HAND});
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i)
        snapshot.variables.push_back(host_.variable(PANEL_VARIABLES[i].id));
    snapshot.slat_position = slat_position_;
    snapshot.timeline.assign(timeline_.rows().rbegin(), timeline_.rows().rend());
    return snapshot;
}

bool LivePanel::face_png(std::vector<unsigned char> &png, uint64_t &face_version,
                         std::string &error) {
    std::lock_guard<std::mutex> guard(lock_);
    if (face_png_version_ != face_version_) {
        std::vector<unsigned char> rendered;
        if (!render_gauge_png(*radio_, FACE_SCALE, rendered, error)) return false;
        face_png_.swap(rendered);
        face_png_version_ = face_version_;
    }
    png = face_png_;
    face_version = face_png_version_;
    return true;
}

uint64_t LivePanel::wait_for_change(uint64_t seen, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait_for(guard, timeout, [&] { return version_ != seen || waits_interrupted_; });
    return version_;
}

void LivePanel::interrupt_waits() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        waits_interrupted_ = true;
    }
    changed_.notify_all();
}
