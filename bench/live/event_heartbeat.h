// When the update cycle sends the event streams the version although it has
// not grown, so that a page hears from the server at least once a second:
// at the last cycle before that second would pass since the last event, not
// the first one past it. The cycles need not divide the second: at 18 a
// second, 55,555 µs apart, the first cycle past it comes after 1,055 ms.
#pragma once

#include <chrono>

// `last_event` is when the streams were last sent an event, `cycle_at` this
// cycle's time and `period` the time to the next cycle. The first cycle,
// with nothing sent before (a `last_event` of the clock's epoch), sends one.
template <typename TimePoint, typename Duration>
bool heartbeat_due(TimePoint cycle_at, Duration period, TimePoint last_event, std::chrono::milliseconds most_apart) {
    return last_event == TimePoint() || cycle_at + period > last_event + most_apart;
}
