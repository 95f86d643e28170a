/*
 * Builds a scenario text in memory, one row for each action, set-up step or expectation. Starting
 * clears the text and writes the set-up at time 0; the action methods then append rows through one
 * formatter that lines up the columns. They check neither the room left nor whether a recording is
 * under way, so the caller asks has_room first. Stopping appends the last expectations and leaves
 * the text in place to be fetched.
 */
#include "bench/live/page_recorder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench/key_event_names.h"
#include "bench/scenario/scenario_parser.h"
#include "bench/scenario/scenario_words.h"

namespace {

constexpr size_t ACTION_COLUMN = 8;    // where the action starts, after the time
constexpr size_t COMMENT_COLUMN = 40;  // where a comment starts
constexpr size_t ROOM_FOR_STOP = 4096; // the stop's expectations and comments

// The shortest text that reads back as the same double; whole numbers
// without an exponent.
std::string number_text(double value) {
    char text[40];
    // Whole values below 1e15 print exactly in at most 15 digits, and minus zero becomes a plain
    // 0. Infinity and NaN fail this test and go to the loop.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value == 0 ? 0.0 : value);
        return text;
    }
    // Tries more digits until the text reads back equal: 0.1 stops at one digit. Seventeen are
    // enough for every finite double; NaN never compares equal and leaves with the text of the
    // last try.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

// A display text fits in double quotes if it has no quote and nothing a
// scenario line cannot hold.
bool quotable(const std::string &text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and count
    // as control characters, so UTF-8 text would be refused.
    for (char c : text)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

std::string variable_word(ID32 variable) {
    const char *name = scenario_variable_name(variable);
    return name ? name : std::to_string(variable);
}

}  // namespace

void PageRecorder::start(const RecordingStart &start) {
    recording_ = true;
    text_.clear();
    marks_ = 0;
    pointer_x_ = pointer_y_ = 0;
    for (const std::string &comment : start.comments) text_ += "# " + comment + "\n";
    text_ += "\n";
    line(0, "clock " + std::to_string(start.clock_tick),
         "the host clock: the set-up picks the same channel");
    for (const auto &variable : start.variables)
        set_variable(0, variable.first, variable.second);
    for (const std::string &gauge : start.gauges) place(0, gauge, "");
}

// The size of the row about to be added is not counted; it comes out of the stop's reserve. With
// the default limit of 15728640 bytes, an action fits while the text holds at most 15724544.
bool PageRecorder::has_room(uint64_t time_ms) const {
    return recording_ && time_ms <= MAX_RECORDING_MS &&
           text_.size() + ROOM_FOR_STOP <= max_bytes_;
}

void PageRecorder::line(uint64_t time_ms, const std::string &action,
                           const std::string &comment) {
    // Time 250 gets five spaces to reach column 8; a time of eight digits still gets one, so the
    // action never runs into it.
    std::string row = std::to_string(time_ms);
    row.append(row.size() < ACTION_COLUMN ? ACTION_COLUMN - row.size() : 1, ' ');
    row += action;
    if (!comment.empty()) {
        row.append(row.size() < COMMENT_COLUMN ? COMMENT_COLUMN - row.size() : 1, ' ');
        row += "# " + comment;
    }
    text_ += row + "\n";
}

void PageRecorder::press(uint64_t time_ms, int x, int y, const std::string &control) {
    pointer_x_ = x;
    pointer_y_ = y;
    line(time_ms, "press " + std::to_string(x) + " " + std::to_string(y), control);
}

void PageRecorder::drag(uint64_t time_ms, int x, int y) {
    // The page sends positions but a scenario drag holds a step: a press at 100,50 and a drag to
    // 104,47 give "drag 4 -3". The stored pointer must therefore follow every mouse row, or later
    // steps would be wrong.
    int dx = x - pointer_x_, dy = y - pointer_y_;
    pointer_x_ = x;
    pointer_y_ = y;
    line(time_ms, "drag " + std::to_string(dx) + " " + std::to_string(dy));
}

void PageRecorder::release(uint64_t time_ms, int x, int y) {
    bool moved = x != pointer_x_ || y != pointer_y_;
    pointer_x_ = x;
    pointer_y_ = y;
    line(time_ms, moved ? "release " + std::to_string(x) + " " + std::to_string(y) : "release");
}

void PageRecorder::set_variable(uint64_t time_ms, ID32 variable, double value) {
    line(time_ms, "set " + variable_word(variable) + " " + number_text(value));
}

void PageRecorder::ramp(uint64_t time_ms, ID32 variable, double to, uint32_t duration_ms) {
    line(time_ms, "ramp " + variable_word(variable) + " " + number_text(to) + " " +
                      std::to_string(duration_ms));
}

void PageRecorder::place(uint64_t time_ms, const std::string &gauge, const std::string &why) {
    line(time_ms, "place " + gauge, why);
}

void PageRecorder::expectations(uint64_t time_ms, const ShownOnPage &shown,
                                   const std::string &comment) {
    if (quotable(shown.display))
        line(time_ms, "expect display \"" + shown.display + "\"", comment);
    else
        text_ += "# the display showed a text a scenario line cannot quote\n";
    line(time_ms, "expect value selector_pointer " + number_text(shown.selector_pointer));
    line(time_ms, "expect value power_indicator " + number_text(shown.power_indicator));
    line(time_ms, "expect variable SPOILERS_HANDLE_POS " + number_text(shown.spoilers_handle));
    for (size_t i = 0; i < shown.memories.size(); ++i) {
        std::string frequency = frequency_code_text(static_cast<UINT32>(shown.memories[i]));
        uint32_t code = 0;
        // The code's text must parse back to the very value in the slot. A slot with a fraction
        // loses it in the cast, fails here and leaves a comment, which a replay does not check.
        if (read_com_frequency(frequency, code) && float(code) == shown.memories[i])
            line(time_ms, "expect memory " + std::to_string(i + 1) + " " + frequency);
        else
            text_ += "# memory channel " + std::to_string(i + 1) +
                     " holds no frequency a scenario line can name\n";
    }
}

void PageRecorder::mark(uint64_t time_ms, const ShownOnPage &shown) {
    ++marks_;
    expectations(time_ms, shown, "mark " + std::to_string(marks_));
}

void PageRecorder::stop(uint64_t time_ms, const ShownOnPage &shown, const std::string &why) {
    expectations(time_ms, shown, why);
    // From here has_room refuses every action until the next start.
    recording_ = false;
}
