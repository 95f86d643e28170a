// The timeline's key events as the live page lists them (timeline.h): one row per
// event, except that an event with the value its gauge last sent that event
// with counts on that row, whatever came between (the radio's
// KEY_SPOILERS_SET 16383 every cycle is one row). A new value starts a new
// row, so every change shows. Rows stay in the order they began.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "host/gauges.h"

struct TimelineRow {
    uint64_t number;    // 1 for the first row ever recorded
    std::string gauge;  // the gauge that sent it
    ID32 id;
    UINT32 value;
    uint64_t first_ms;  // panel time: ms since the panel opened, as its clock counts them
    uint64_t last_ms;
    uint64_t repeats;   // 1 when sent once
};

class KeyEventRows {
public:
    // Keeps at most `max_rows` rows, dropping the oldest.
    explicit KeyEventRows(size_t max_rows) : max_rows_(max_rows) {}

    void record(const std::string &gauge, ID32 id, UINT32 value, uint64_t at_ms);
    // Events from now on start rows of their own, as after a fresh start.
    void start_new_rows() { first_open_row_ = rows_recorded_ + 1; }

    const std::deque<TimelineRow> &rows() const { return rows_; }  // oldest first
    uint64_t rows_recorded() const { return rows_recorded_; }
    uint64_t events_recorded() const { return events_recorded_; }  // repeats too

private:
    size_t max_rows_;
    std::deque<TimelineRow> rows_;
    uint64_t rows_recorded_ = 0;
    uint64_t events_recorded_ = 0;
    uint64_t first_open_row_ = 1;  // older rows take no more events
};
