/*
 * Builds the scenario text in memory, one line for each action, in the order they come. A drag
 * without a comment is held back in drag_ so that later ones can be added to its steps, and
 * anything else that is written flushes it first, which keeps the lines in order. The text stays
 * readable after stop, until the next start or abandon clears it.
 */
#include "bench/session/scenario_recorder.h"

#include "bench/key_event_names.h"
#include "bench/memory_file.h"
#include "bench/printable_text.h"
#include "bench/scenario/scenario_parser.h"

namespace {

constexpr size_t ACTION_COLUMN = 8;    // where the action starts, after the time
constexpr size_t COMMENT_COLUMN = 40;  // where a comment starts
constexpr size_t ROOM_FOR_STOP = 4096; // the stop's expectations and comments
}  // namespace

void ScenarioRecorder::start(const std::vector<std::string> &comments, std::time_t started_at) {
    recording_ = open_ = true;
    started_at_ = started_at;
    text_.clear();
    marks_ = 0;
    drag_.reset();
    for (const std::string &comment : comments) text_ += "# " + comment + "\n";
    text_ += "\n";
}

bool ScenarioRecorder::has_room(uint64_t time_ms) const {
    // Leaves room for the lines stop will add. The reserve is added to the size, not taken from
    // max_bytes_, so a small limit cannot wrap below zero.
    return recording_ && time_ms <= MAX_RECORDING_MS &&
           text_.size() + ROOM_FOR_STOP <= max_bytes_;
}

bool drag_joins(const Action &last, const Action &next) {
    const Drag *earlier = last.as<Drag>(), *later = next.as<Drag>();
    // Two drags of 3 and 4 steps with equal dx, dy and time become one of 7. A sum above
    // MAX_DRAG_STEPS keeps them apart, so one line stays within the limit.
    return earlier && later && last.time_ms == next.time_ms && earlier->dx == later->dx &&
           earlier->dy == later->dy && earlier->steps + later->steps <= MAX_DRAG_STEPS;
}

void ScenarioRecorder::action(const Action &action, const std::string &comment) {
    // A drag with a comment is not held, since a joined line would have no place for it.
    if (action.is<Drag>() && comment.empty()) {
        if (drag_ && drag_joins(*drag_, action)) {
            std::get<Drag>(drag_->what).steps += std::get<Drag>(action.what).steps;
            return;
        }
        flush_drag();
        drag_ = action;
        return;
    }
    flush_drag();
    write(action, comment);
}

void ScenarioRecorder::flush_drag() {
    if (!drag_) return;
    Action drag = *drag_;
    drag_.reset();
    write(drag, "");
}

// One line; an action whose text no line can hold becomes a comment.
void ScenarioRecorder::write(const Action &action, const std::string &comment) {
    std::string text;
    if (!scenario_action_text(action, text)) {
        text_ += "# the display showed a text a scenario line cannot quote\n";
        return;
    }
    std::string row = std::to_string(action.time_ms);
    // Time 1500 gets four spaces. A time of eight digits or more still gets one, so it cannot run
    // into the action.
    row.append(row.size() < ACTION_COLUMN ? ACTION_COLUMN - row.size() : 1, ' ');
    row += text;
    if (!comment.empty()) {
        row.append(row.size() < COMMENT_COLUMN ? COMMENT_COLUMN - row.size() : 1, ' ');
        row += "# " + printable_text(comment);  // nothing in it can end the line
    }
    text_ += row + "\n";
}

void ScenarioRecorder::expectations(uint64_t time_ms, const ShownOnPage &shown,
                                const std::string &comment) {
    // A held drag came before these expectations and must be written before them, or a replay
    // would check the panel too early.
    flush_drag();
    write(action_at(time_ms, ExpectDisplay{shown.display}), comment);
    write(action_at(time_ms, ExpectValue{SELECTOR_POINTER_ELEMENT, shown.selector_pointer}), "");
    write(action_at(time_ms, ExpectValue{POWER_INDICATOR_ELEMENT, shown.power_indicator}), "");
    write(action_at(time_ms, ExpectVariable{SPOILERS_HANDLE_POS, shown.spoilers_handle}), "");
    for (size_t i = 0; i < shown.memories.size(); ++i) {
        // Slot 0 is channel 1. A slot without a nameable frequency leaves a comment, so the other
        // channels are still checked.
        uint32_t code = 0;
        if (slot_frequency_code(shown.memories[i], code))
            write(action_at(time_ms, ExpectMemory{static_cast<int>(i + 1), code}), "");
        else
            text_ += "# memory channel " + std::to_string(i + 1) +
                     " holds no frequency a scenario line can name\n";
    }
}

void ScenarioRecorder::mark(uint64_t time_ms, const ShownOnPage &shown, const std::string &note) {
    ++marks_;
    expectations(time_ms, shown,
                 "mark " + std::to_string(marks_) + (note.empty() ? "" : ": " + note));
}

void ScenarioRecorder::stop(uint64_t time_ms, const ShownOnPage &shown, const std::string &why) {
    expectations(time_ms, shown, why);
    // Only recording_ falls; open_ stays true until close or abandon, so full() is true from here.
    recording_ = false;
}
