// What is done on the live page, as a scenario file: every action the live
// panel carries out while recording, at its time from the start of the
// recording (the panel's clock gives each action a time at which a
// scenario run also lets it follow the same update cycles: panel_clock.h),
// and, at each mark and at the stop, `expect` lines for what the page shows
// then. `panelbench run` replays the file as a test.
//
// The file opens with what the panel did as the recording began: the host
// clock, the variables and the gauges placed, so the set-up picks the same
// start channel. Mouse events are in face pixels, as the page sent them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/gauges.h"

// What the page shows at a mark or the stop.
struct ShownOnPage {
    std::string display;     // the frequency display's text
    double selector_pointer; // degrees: the channel
    double power_indicator;  // the power indicator's offset: the power knob
    double spoilers_handle;  // SPOILERS_HANDLE_POS: the slats
    // The memory file's slots, channel 1 first, when a store in the
    // recording wrote it (a replay starts without a file); else empty.
    std::vector<float> memories;
};

// How the panel started the recording, all at time 0.
struct RecordingStart {
    std::vector<std::string> comments;  // lines for the file's head, without '#'
    uint32_t clock_tick = 0;            // the host clock at the set-up
    std::vector<std::pair<ID32, double>> variables;  // set before the gauges
    std::vector<std::string> gauges;    // placed in this order
};

// Past these the recording ends by itself: the file must stay a scenario
// `panelbench run` reads.
inline constexpr size_t MAX_RECORDING_BYTES = 15u << 20;
inline constexpr uint64_t MAX_RECORDING_MS = 86400000 - 60000;  // a day, less a minute

class PageRecorder {
public:
    // A recording ends before its file would pass `max_bytes`.
    explicit PageRecorder(size_t max_bytes = MAX_RECORDING_BYTES) : max_bytes_(max_bytes) {}

    // Forgets any earlier recording.
    void start(const RecordingStart &start);
    bool recording() const { return recording_; }
    // Whether an action at `time_ms` still fits; when not, the panel stops
    // the recording before it carries the action out.
    bool has_room(uint64_t time_ms) const;

    // Times are ms from the start of the recording, never going back.
    // `control`: the radio control under the point, for a comment, or empty.
    void press(uint64_t time_ms, int x, int y, const std::string &control);
    void drag(uint64_t time_ms, int x, int y);
    void release(uint64_t time_ms, int x, int y);
    void set_variable(uint64_t time_ms, ID32 variable, double value);
    void ramp(uint64_t time_ms, ID32 variable, double to, uint32_t duration_ms);
    void place(uint64_t time_ms, const std::string &gauge, const std::string &why);
    void mark(uint64_t time_ms, const ShownOnPage &shown);
    // Ends the recording with the expectations at `time_ms`.
    void stop(uint64_t time_ms, const ShownOnPage &shown, const std::string &why);

    // The scenario so far, or as the last recording ended.
    const std::string &text() const { return text_; }
    int marks() const { return marks_; }

private:
    void line(uint64_t time_ms, const std::string &action, const std::string &comment = "");
    void expectations(uint64_t time_ms, const ShownOnPage &shown, const std::string &comment);

    size_t max_bytes_;
    bool recording_ = false;
    std::string text_;
    int marks_ = 0;
    int pointer_x_ = 0, pointer_y_ = 0;  // where a scenario's pointer is now
};
