/*
 * Picks the connection to give up once the cap is reached: the longest waiting one that has no
 * request in hand, no unread bytes and has outlasted the grace period.
 */
#include "bench/live/connection_cap.h"

Room make_room(const std::vector<HeldConnection> &held, const ConnectionCap &cap,
               std::chrono::steady_clock::time_point now) {
    Room room;
    if (held.size() < cap.cap) return room;
    bool found = false;
    bool all_in_hand = true;
    for (size_t i = 0; i < held.size(); ++i) {
        all_in_hand = all_in_hand && held[i].request_in_hand;
        if (held[i].request_in_hand || held[i].bytes_unread || now - held[i].waiting_since < cap.grace) continue;
        if (!found || held[i].waiting_since < held[room.index].waiting_since) room.index = i;
        found = true;
    }
    // With no candidate, the newcomer is refused only if every connection is busy or the hard cap
    // is reached.
    if (found) room.verdict = RoomVerdict::close_one;
    else if (all_in_hand || held.size() >= cap.hard_cap) room.verdict = RoomVerdict::refuse;
    return room;
}
