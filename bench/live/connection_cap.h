// Which connection the live server closes when a new one would take it past
// its cap. A connection that holds a whole request is answered, never
// closed for room: the server first closes those that hold none (idle, or
// still sending a head), oldest first, and refuses the newcomer only when
// every connection has a request in hand. A connection just opened is
// given a moment (`grace`) to send its request before it can be closed, so
// that a flood of new clients does not close each other's: the server lets
// them in past the cap, up to a hard cap, and closes for room once they are
// older.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

struct HeldConnection {
    std::chrono::steady_clock::time_point waiting_since;  // since its current request began
    bool request_in_hand = false;  // a whole request being answered, or an event stream
    bool bytes_unread = false;     // the system holds bytes of it not yet read: perhaps a whole request
};

enum class RoomVerdict {
    let_in,     // there is room, or none can be made yet (bytes not yet read may end a request)
    close_one,  // close `index` and ask again
    refuse,     // every connection has a request in hand, or `hard_cap` are open
};

struct Room {
    RoomVerdict verdict = RoomVerdict::let_in;
    size_t index = 0;  // for close_one
};

struct ConnectionCap {
    size_t cap;
    size_t hard_cap;
    std::chrono::milliseconds grace;
};

// For a newcomer when `held` are open, at `now`: below the cap it is let
// in; at or past it the oldest connection that has waited past the grace
// with neither a request in hand nor bytes unread closes.
inline Room make_room(const std::vector<HeldConnection> &held, const ConnectionCap &cap,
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
    if (found) room.verdict = RoomVerdict::close_one;
    else if (all_in_hand || held.size() >= cap.hard_cap) room.verdict = RoomVerdict::refuse;
    return room;
}

// Descriptors the server holds besides its connections: the standard
// streams, the listener, the event loop's, the memory file as a store
// saves it, with room to spare.
inline constexpr uint64_t FILES_BESIDE_CONNECTIONS = 32;

// The open files a server whose cap is `cap` needs: its hard cap, twice the
// cap, and the rest.
inline uint64_t open_files_needed(size_t cap) { return 2 * static_cast<uint64_t>(cap) + FILES_BESIDE_CONNECTIONS; }

// The largest cap, up to `wanted`, that a process may hold with
// `open_files` descriptors; 0 when none fits.
inline size_t cap_within_open_files(uint64_t open_files, size_t wanted) {
    if (open_files <= FILES_BESIDE_CONNECTIONS) return 0;
    return static_cast<size_t>(std::min<uint64_t>(wanted, (open_files - FILES_BESIDE_CONNECTIONS) / 2));
}
