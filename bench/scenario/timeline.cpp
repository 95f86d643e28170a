/*
 * Collects key events, display texts and lost stores in the order they come, echoing each kept
 * entry if a stream is set, and renders them as readable lines or CSV. Key events repeated in
 * consecutive cycles and unchanged display texts are left out of the entries, yet the latest event
 * sent stays available to lookups.
 */
#include "bench/scenario/timeline.h"

#include <cstdio>

#include "bench/key_event_names.h"

namespace {

const char *const DISPLAY_ELEMENT_NAME = "frequency_display";
const char *const MEMORY_FILE_NAME = "StoredFrequencies.bcd";

std::string csv_field(const std::string &text) {
    // Empty text is written as a quoted empty field; a quote inside is doubled, so a"b becomes
    // "a""b".
    if (text.find_first_of(",\"\n") == std::string::npos && !text.empty()) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

void Timeline::add(const TimelineEntry &entry) {
    entries_.push_back(entry);
    if (echo_) *echo_ << describe(entry) << "\n";
}

void Timeline::key_event(const TimelineEntry &event, long cycle) {
    // Stored before any folding, so last_key_event also finds an event that gets no entry, with
    // its own time.
    last_sent_[std::make_pair(event.gauge, event.id)] = event;
    last_sent_by_id_[event.id] = event;
    if (cycle != NOT_IN_CYCLE) {
        auto key = std::make_pair(event.gauge, event.id);
        auto last = last_in_cycle_.find(key);
        // Only the cycle directly before counts: value 5 in cycles 10, 11 and 13 is added at 10,
        // folded at 11 and added again at 13. A second send within one cycle is added too.
        bool repeat = last != last_in_cycle_.end() && last->second.cycle == cycle - 1 &&
                      last->second.value == event.value;
        // Updated for repeats as well; otherwise a steady run would stop folding at its third
        // cycle.
        last_in_cycle_[key] = CycleEvent{cycle, event.value};
        if (repeat) {
            ++folded_;
            return;
        }
    }
    add(event);
}

void Timeline::display_text(const TimelineEntry &display) {
    auto last = last_display_.find(display.gauge);
    // Compared per gauge; a gauge's first text is added even when empty.
    if (last != last_display_.end() && last->second == display.text) return;
    last_display_[display.gauge] = display.text;
    add(display);
}

void Timeline::lost_store(const TimelineEntry &lost) { add(lost); }

const TimelineEntry *Timeline::last_key_event(ID32 id, const std::string &gauge) const {
    // An empty gauge means the latest sender of this id, whichever gauge it was.
    if (gauge.empty()) {
        auto found = last_sent_by_id_.find(id);
        return found == last_sent_by_id_.end() ? nullptr : &found->second;
    }
    auto found = last_sent_.find(std::make_pair(gauge, id));
    return found == last_sent_.end() ? nullptr : &found->second;
}

std::string Timeline::describe(const TimelineEntry &entry) {
    char head[64];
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
        // Each branch fills the same last four columns: a display leaves meaning empty, a lost
        // store leaves value empty and puts its text under meaning.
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
