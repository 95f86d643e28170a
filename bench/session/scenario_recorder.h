// A panel session's recording, as a scenario file: every action the
// session applied while recording (the live page's, in `serve`), written
// with the scenario parser's own table (scenario_action_text), at its time
// from the start of the recording, and at each mark and at the stop
// `expect` lines for what the panel shows then. `panelbench run` replays
// the file as a test.
//
// Drags of the same step that come at the same time are joined into one
// `drag DX DY STEPS` line: a replay sends the module the same moves at the
// same time, so between the same update cycles.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "bench/scenario/scenario.h"

// Whether the drag `next` joins the drag `last` into one line: the same
// step at the same time, with room for its steps. The one rule of joining:
// the recorder joins by it, and the live page gives a drag the time of the
// one before where it would join it (between the same cycles).
bool drag_joins(const Action &last, const Action &next);

// What the panel shows at a mark or the stop.
struct ShownOnPage {
    std::string display;     // the frequency display's text
    double selector_pointer; // degrees: the channel
    double power_indicator;  // the power indicator's offset: the power knob
    double spoilers_handle;  // SPOILERS_HANDLE_POS: the slats
    // The memory file's slots, channel 1 first, when a store in the
    // recording wrote it (a replay starts without a file); else empty.
    std::vector<float> memories;
};

// Past these the recording ends by itself: the file must stay a scenario
// `panelbench run` reads.
inline constexpr size_t MAX_RECORDING_BYTES = 15u << 20;
inline constexpr uint64_t MAX_RECORDING_MS = 86400000 - 60000;  // a day, less a minute

class ScenarioRecorder {
public:
    // A recording ends before its file would pass `max_bytes`.
    explicit ScenarioRecorder(size_t max_bytes = MAX_RECORDING_BYTES) : max_bytes_(max_bytes) {}

    // Forgets any earlier recording; the file opens with `comments`.
    // `started_at`: the wall clock's time, for messages.
    void start(const std::vector<std::string> &comments, std::time_t started_at);
    // Actions still go into the file.
    bool recording() const { return recording_; }
    // From start to close: recording, or ended by itself when full.
    bool open() const { return open_; }
    bool full() const { return open_ && !recording_; }
    // Forgets the recording begun: the panel could not start it.
    void abandon() {
        recording_ = open_ = false;
        text_.clear();
    }
    // Its file is taken: the next start may come.
    void close() { recording_ = open_ = false; }
    std::time_t started_at() const { return started_at_; }
    // Whether an action at `time_ms` still fits; when not, the panel stops
    // the recording before it carries the action out.
    bool has_room(uint64_t time_ms) const;

    // An action the session applied, its time from the start of the
    // recording, never going back; `comment` says what it touched.
    void action(const Action &action, const std::string &comment = "");
    // `note`: the designer's, or empty.
    void mark(uint64_t time_ms, const ShownOnPage &shown, const std::string &note);
    // Ends the recording with the expectations at `time_ms`.
    void stop(uint64_t time_ms, const ShownOnPage &shown, const std::string &why);

    // The scenario so far, or as the last recording ended.
    const std::string &text() const { return text_; }
    int marks() const { return marks_; }

private:
    void write(const Action &action, const std::string &comment);
    void flush_drag();
    void expectations(uint64_t time_ms, const ShownOnPage &shown, const std::string &comment);

    size_t max_bytes_;
    bool recording_ = false;
    bool open_ = false;
    std::time_t started_at_ = 0;
    std::string text_;
    int marks_ = 0;
    std::optional<Action> drag_;  // a drag that later ones may join
};
