// The live panel's Record, Mark and Stop.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "bench/key_event_names.h"
#include "bench/live/live_panel.h"
#include "bench/memory_file.h"
#include "bench/session/scenario_runner.h"

namespace {

// The value a scenario's `expect value` reads, or 0.
double element_value(const GaugeInstance &radio, size_t index) {
    double value = 0;
    radio_element_value(radio, index, value);
    return value;
}

std::string memories_text(const std::vector<float> &slots) {
    std::string text;
    for (float slot : slots) {
        std::string frequency = slot_frequency_text(slot);
        if (!text.empty()) text += ' ';
        text += frequency.empty() ? "no frequency" : frequency;
    }
    return text;
}

// The slots compared bit for bit, as the file holds them: a slot of NaN is
// the same slot as itself.
bool same_slots(const std::vector<float> &a, const std::vector<float> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; });
}

// The `memories` line a recording opens with: the memory file as it is at
// Record, so that a replay's radio reads the same memories in any profile;
// `none` when there is no file. False when the file holds what the line
// cannot say: fewer than four slots, or a slot that is no frequency.
bool memories_line(const std::string &memory_file, const std::vector<float> &slots, Action &line) {
    Memories memories;
    line = action_at(0, memories);
    struct stat status {};
    if (slots.empty() && stat(memory_file.c_str(), &status) != 0 && errno == ENOENT) return true;
    if (slots.size() != 4) return false;
    for (float slot : slots) {
        uint32_t code = 0;
        if (!slot_frequency_code(slot, code)) return false;
        memories.codes.push_back(code);
    }
    line = action_at(0, memories);
    return true;
}

std::string utc_time_text(std::time_t when) {
    char text[32];
    std::tm parts{};
    gmtime_r(&when, &parts);
    std::strftime(text, sizeof text, "%H:%M:%S UTC", &parts);
    return text;
}

}  // namespace

bool LivePanel::start_recording(std::string &error, int *status) {
    if (recorder_.open()) {  // under way, or full and its file not yet taken
        if (status) *status = 409;
        std::string since = utc_time_text(recorder_.started_at());
        error = (recorder_.full() ? "the recording begun at " + since + " is full"
                                  : "a recording is under way since " + since) +
                ": Stop gives its file before another starts";
        return false;
    }
    page_.ramp_kt_per_second = 0;
    page_.slat_position = -1;
    page_.slat_cycle_airspeed = page_.slat_previous_airspeed = 0;  // as a fresh slat gauge starts
    std::vector<std::string> comments = {
        "Recorded on the live page of panelbench serve. Replay it with:",
        "    panelbench run FILE",
        "Times are ms from Record. Each action comes after the same update cycles",
        "as on the page, with the host clock the page's panel showed.",
    };
    read_memory_file_if_touched();
    const std::vector<float> &slots = page_.memory_slots;
    Action memories;
    bool carried = memories_line(page_.memory_file, slots, memories);
    if (!carried)
        comments.push_back("The radio read its memories from its file (" + memories_text(slots) +
                           "); a replay reads them only with --profile DIR holding that file.");
    recorder_.start(comments, std::time(nullptr));
    // The file is as the line says already: it is written, not applied.
    if (carried) recorder_.action(memories, "the memory file at Record");
    bool loaded = load(error);
    memories_at_record_ = page_.memory_slots;
    ++version_;  // the page shows the recording under way, or the problem
    if (!loaded) {
        recorder_.abandon();
        if (status) *status = 500;
        error = "cannot load the module again to record: " + error;
        page_.panel_problem = error;
        return false;
    }
    cycle();
    return true;
}

ShownOnPage LivePanel::shown() const {
    const BenchPanel &bench = session_.panel();
    ShownOnPage shown{bench.radio->display_text(), element_value(*bench.radio, SELECTOR_POINTER_ELEMENT),
                      element_value(*bench.radio, POWER_INDICATOR_ELEMENT),
                      bench.host.variable(SPOILERS_HANDLE_POS), {}};
    if (!same_slots(page_.memory_slots, memories_at_record_)) shown.memories = page_.memory_slots;
    return shown;
}

void LivePanel::end_recording_if_full(uint64_t time_ms) {
    if (recorder_.recording() && !recorder_.has_room(time_ms)) end_recording("the recording is full: it ends here");
}

void LivePanel::end_recording(const std::string &why) {
    recorder_.stop(session_.now_ms(), shown(), why);
    ++version_;
}

bool LivePanel::mark(std::string &reason, const std::string &note) {
    reason = recorder_.open() ? RECORDING_FULL : NOT_RECORDING;
    if (!begin_recorded_action()) return false;
    recorder_.mark(session_.now_ms(), shown(), note);
    ++version_;
    return true;
}

bool LivePanel::stop_recording(std::string &scenario) {
    if (!recorder_.open()) return false;
    scenario = close_recording("Stop");
    return true;
}

std::string LivePanel::finish_recording() { return close_recording("the server stopped"); }

std::string LivePanel::close_recording(const std::string &why) {
    if (begin_recorded_action()) end_recording(why);
    recorder_.close();
    ++version_;
    return recorder_.text();
}
