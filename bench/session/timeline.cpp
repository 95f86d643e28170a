/*
 * Turns what a session reports into page rows, a list of entries, echoed lines and CSV text. A key
 * event goes to the rows first, is then compared with what its gauge last sent in a cycle, and
 * reaches add() only when it is no repeat. Display texts pass a filter of their own, while lost
 * stores go straight to add().
 */
#include "bench/session/timeline.h"

#include <cstdio>

#include "bench/key_event_names.h"
#include "bench/printable_text.h"

namespace {

const char *const DISPLAY_ELEMENT_NAME = "frequency_display";
const char *const MEMORY_FILE_NAME = "StoredFrequencies.bcd";

// Empty text comes out as a quoted pair, and inner quotes are doubled: a"b becomes "a""b".
std::string csv_field(const std::string &text) {
    if (text.find_first_of(",\"\n") == std::string::npos && !text.empty()) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

void Timeline::start_count(uint64_t start_ms) {
    start_ms_ = start_ms;
    rows_.start_new_rows();
}

void Timeline::add(const TimelineEntry &entry) {
    if (keep_entries_) entries_.push_back(entry);
    if (echo_) *echo_ << printable_text(describe(entry)) << "\n";
}

Timeline::Sent &Timeline::sent(const TimelineEntry &event) {
    for (Sent &slot : sent_)
        if (slot.last.id == event.id && slot.last.gauge == event.gauge) return slot;
    // The returned reference holds only until the next push_back here, so callers must finish with
    // it before asking for another slot.
    sent_.push_back(Sent{event, 0, NOT_IN_CYCLE, 0});
    return sent_.back();
}

void Timeline::key_event(const TimelineEntry &event, long cycle) {
    rows_.record(event.gauge, event.id, event.value, start_ms_ + event.time_ms);
    Sent &slot = sent(event);
    // Value 5 sent in cycles 7 and 8 folds at 8; sent next in cycle 10, it shows again. Without
    // the test on slot.in_cycle, a first event of value 0 in cycle 0 would fold, as NOT_IN_CYCLE
    // equals 0 - 1.
    bool repeat = cycle != NOT_IN_CYCLE && slot.in_cycle != NOT_IN_CYCLE &&
                  slot.in_cycle == cycle - 1 && slot.in_cycle_value == event.value;
    // An event from outside the cycles leaves these two alone, so it does not break a run of
    // repeats.
    if (cycle != NOT_IN_CYCLE) {
        slot.in_cycle = cycle;
        slot.in_cycle_value = event.value;
    }
    // Set before the early return, so that last_key_event() also finds folded events.
    slot.last = event;
    slot.order = ++events_;
    if (repeat) {
        ++folded_;
        return;
    }
    add(event);
}

size_t Timeline::display_slot(const std::string &gauge) const {
    size_t slot = 0;
    while (slot < last_display_.size() && last_display_[slot].first != gauge) ++slot;
    return slot;
}

bool Timeline::display_text_is_new(const std::string &gauge, const std::string &text) const {
    if (!keep_entries_ && !echo_) return false;
    size_t slot = display_slot(gauge);
    return slot == last_display_.size() || last_display_[slot].second != text;
}

void Timeline::display_text(const TimelineEntry &display) {
    if (!display_text_is_new(display.gauge, display.text)) return;
    size_t slot = display_slot(display.gauge);
    if (slot == last_display_.size())
        last_display_.emplace_back(display.gauge, display.text);
    else
        last_display_[slot].second = display.text;
    add(display);
}

void Timeline::lost_store(const TimelineEntry &lost) { add(lost); }

const TimelineEntry *Timeline::last_key_event(ID32 id, const std::string &gauge) const {
    const Sent *latest = nullptr;
    for (const Sent &slot : sent_)
        if (slot.last.id == id && (gauge.empty() || slot.last.gauge == gauge) &&
            (!latest || slot.order > latest->order))
            latest = &slot;
    return latest ? &latest->last : nullptr;
}

std::string Timeline::describe(const TimelineEntry &entry) {
    char head[64];
    // A long gauge name is cut to fit head; csv() writes it whole.
    std::snprintf(head, sizeof head, "%8u ms  %-10s  ", entry.time_ms, entry.gauge.c_str());
    if (entry.is_display) return head + std::string("display \"") + entry.text + "\"";
    if (entry.is_lost_store) return head + entry.text;
    std::string meaning = key_event_meaning(entry.id, entry.value);
    return head + key_event_name(entry.id) + " " + key_event_value_text(entry.id, entry.value) +
           (meaning.empty() ? "" : " (" + meaning + ")");
}

std::string Timeline::csv() const {
    std::string out = "time_ms,tick_ms,gauge,kind,name,value,meaning\n";
    for (const TimelineEntry &entry : entries_) {
        out += std::to_string(entry.time_ms) + "," + std::to_string(entry.tick_ms) + "," +
               csv_field(entry.gauge) + ",";
        // Each branch must fill four columns: a display leaves the meaning empty, a lost store the
        // value.
        if (entry.is_display)
            out += std::string("display,") + DISPLAY_ELEMENT_NAME + "," + csv_field(entry.text) + ",";
        else if (entry.is_lost_store)
            out += std::string("lost_store,") + MEMORY_FILE_NAME + ",," + csv_field(entry.text);
        else
            out += "key," + key_event_name(entry.id) + "," +
                   key_event_value_text(entry.id, entry.value) + "," +
                   csv_field(key_event_meaning(entry.id, entry.value));
        out += "\n";
    }
    return out;
}
