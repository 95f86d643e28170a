// The live panel's Record, Mark and Stop.
#include "bench/key_event_names.h"
#include "bench/live/live_panel.h"
#include "bench/memory_file.h"

namespace {

// The value the radio's element at `index` of the chain returned, if the
// chain has there what a scenario's `expect value` looks for.
double element_value(const GaugeInstance &radio, size_t index) {
    if (index >= radio.elements.size() ||
        radio.elements[index].element->element_type != RADIO_ELEMENT_NAMES[index].kind)
        return 0;
    return radio.elements[index].value;
}

std::string memories_text(const std::vector<float> &slots) {
    std::string text;
    for (float slot : slots)
        text += (text.empty() ? "" : " ") + frequency_code_text(static_cast<UINT32>(slot));
    return text;
}

std::string utc_time_text(std::time_t when) {
    char text[32];
    std::tm parts{};
    gmtime_r(&when, &parts);
    std::strftime(text, sizeof text, "%H:%M:%S UTC", &parts);
    return text;
}

}  // namespace

bool LivePanel::start_recording(std::string &error, int &status) {
    if (recording_open_) {
        status = 409;
        error = "a recording is under way since " + utc_time_text(recording_wall_start_) +
                ": Stop gives its file before another starts";
        return false;
    }
    ramp_kt_per_second_ = 0;
    slat_position_ = -1;
    slat_cycle_airspeed_ = slat_previous_airspeed_ = 0;  // as a fresh slat gauge starts
    std::vector<std::string> comments = {
        "Recorded on the live page of panelbench serve. Replay it with:",
        "    panelbench run FILE",
        "Times are ms from Record. Each action comes after the same update cycles",
        "as on the page, with the host clock the page's panel showed.",
    };
    std::vector<float> slots = memory_slots(read_memory_file(memory_file_));
    std::vector<float> built_in(built_in_memories_.begin(), built_in_memories_.end());
    if (!slots.empty() && slots != built_in)
        comments.push_back("The radio read its memories from its file (" + memories_text(slots) +
                           "); a replay reads them only with --profile DIR holding that file.");
    recorder_.start(comments);
    bool loaded = load(false, error);
    memory_at_record_ = read_memory_file(memory_file_);
    if (!loaded) {
        recorder_.abandon();
        status = 500;
        error = "cannot load the module again to record: " + error;
        problem_ = error;
        ++version_;
        return false;
    }
    recording_open_ = true;
    recording_wall_start_ = std::time(nullptr);
    recording_started_ms_ = session_.start_ms();
    cycle();
    ++version_;  // the page shows the recording under way
    return true;
}

ShownOnPage LivePanel::shown() const {
    const BenchPanel &bench = session_.panel();
    ShownOnPage shown{bench.radio->display_text(), element_value(*bench.radio, SELECTOR_POINTER_ELEMENT),
                      element_value(*bench.radio, POWER_INDICATOR_ELEMENT),
                      bench.host.variable(SPOILERS_HANDLE_POS), {}};
    if (!memory_bytes_.empty() && memory_bytes_ != memory_at_record_)
        shown.memories = memory_slots(memory_bytes_);
    return shown;
}

void LivePanel::end_recording(const std::string &why) {
    recorder_.stop(session_.now_ms(), shown(), why);
    ++version_;
}

bool LivePanel::mark(std::string &reason, const std::string &note) {
    reason = recording_open_ ? RECORDING_FULL : NOT_RECORDING;
    if (!recorder_.recording() || !begin_action() || !recorder_.recording()) return false;
    recorder_.mark(session_.now_ms(), shown(), note);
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
