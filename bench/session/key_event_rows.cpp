/*
 * Folds a key event into its gauge's latest open row for that id when the value matches, otherwise
 * appends one.
 */
#include "bench/session/key_event_rows.h"

void KeyEventRows::record(const std::string &gauge, ID32 id, UINT32 value, uint64_t at_ms) {
    ++events_recorded_;
    if (max_rows_ == 0) return;
    for (auto row = rows_.rbegin(); row != rows_.rend() && row->number >= first_open_row_; ++row) {
        if (row->gauge != gauge || row->id != id) continue;
        if (row->value == value) {
            ++row->repeats;
            row->last_ms = at_ms;
            return;
        }
        // Older rows must not match: values 5, 6, 5 give three rows.
        break;
    }
    rows_.push_back({++rows_recorded_, gauge, id, value, at_ms, at_ms, 1});
    while (rows_.size() > max_rows_) rows_.pop_front();
}
