// What a panel session saw (panel_session.h), in order: the key events
// with the gauge that sent them, the display text each time it changed,
// and each store that did not reach the memory file, with the reason.
//
// The gauges send some events on every update cycle (KEY_SPOILERS_SET); an
// event sent during a cycle with the id and value the same gauge sent in
// the cycle before is counted but left out of the timeline, so the
// timeline shows changes; only the last event of each id and gauge is
// kept for assertions, so a run's memory does not grow with its cycles.
// Events of set-ups and mouse handlers always show.
//
// The live page shows the same events folded another way, as rows
// (key_event_rows.h): a row counts every repeat of its gauge's event and
// value, whatever came between, so that the radio's KEY_SPOILERS_SET every
// cycle is one row whose count the designer watches grow, while the run's
// file must show when each change came, cycle by cycle, for a replay to be
// compared. Both views are kept from the one record here, each only when
// asked for: a run keeps the entries, the page the latest rows.
#pragma once

#include <stdint.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "bench/session/key_event_rows.h"
#include "host/gauges.h"

struct TimelineEntry {
    uint32_t time_ms = 0;  // scenario time
    uint32_t tick_ms = 0;  // the host clock then
    std::string gauge;
    bool is_display = false;     // a display text
    bool is_lost_store = false;  // a store not kept; else a key event
    ID32 id = 0;
    UINT32 value = 0;
    std::string text;  // the display text, or what the lost store says
};

inline constexpr long NOT_IN_CYCLE = -1;

// What a timeline keeps of what it is told.
struct TimelineViews {
    std::ostream *echo = nullptr;  // each entry is also written there as it comes
    bool entries = true;           // the run's entries
    size_t rows = 0;               // the page's latest rows; 0: none
};

class Timeline {
public:
    explicit Timeline(std::ostream *echo) : Timeline(TimelineViews{echo, true, 0}) {}
    explicit Timeline(const TimelineViews &views)
        : echo_(views.echo), keep_entries_(views.entries), rows_(views.rows) {}

    // A new count of the clock from `start_ms` of panel time on: the rows
    // take panel times, entries' times count from there, and the events
    // from now on start rows of their own.
    void start_count(uint64_t start_ms);

    // `cycle`: the number of the update cycle that sent it, or NOT_IN_CYCLE.
    void key_event(const TimelineEntry &event, long cycle);
    // Whether `text` is news of the gauge's display: it differs from the
    // last text recorded for the gauge (or is its first), and the timeline
    // keeps or echoes its entries. A caller builds the entry only then.
    bool display_text_is_new(const std::string &gauge, const std::string &text) const;
    // Records the gauge's display text if it is new.
    void display_text(const TimelineEntry &display);
    // Records a store that did not reach the memory file.
    void lost_store(const TimelineEntry &lost);

    const std::vector<TimelineEntry> &entries() const { return entries_; }
    const KeyEventRows &rows() const { return rows_; }
    // Key events left out as repeats of the cycle before.
    uint64_t folded() const { return folded_; }
    // The last event of that id, sent by `gauge` unless that is empty.
    const TimelineEntry *last_key_event(ID32 id, const std::string &gauge) const;

    // "  1250 ms  Com_AR3201  KEY_COM_RADIO_SET 0x2162 (121.62)", or
    // "  1250 ms  Com_AR3201  store to channel 3 not kept: cannot write ..."
    static std::string describe(const TimelineEntry &entry);
    // time_ms,tick_ms,gauge,kind,name,value,meaning: one row an entry.
    std::string csv() const;

private:
    void add(const TimelineEntry &entry);

    std::ostream *echo_;
    bool keep_entries_;
    std::vector<TimelineEntry> entries_;
    KeyEventRows rows_;
    uint64_t start_ms_ = 0;
    // What each gauge last sent of each id: a handful, so a short list.
    struct Sent {
        TimelineEntry last;   // folded ones too
        uint64_t order;       // of `last` among all events
        long in_cycle;        // the cycle of the last event sent in one, or NOT_IN_CYCLE
        UINT32 in_cycle_value;
    };
    Sent &sent(const TimelineEntry &event);
    // The gauge's place in last_display_; its size before the gauge's first.
    size_t display_slot(const std::string &gauge) const;
    std::vector<Sent> sent_;
    uint64_t events_ = 0;
    uint64_t folded_ = 0;
    std::vector<std::pair<std::string, std::string>> last_display_;  // gauge, text
};
