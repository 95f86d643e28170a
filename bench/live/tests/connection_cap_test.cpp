// Which connection closes for a newcomer past the cap: never one with a
// request in hand, nor one whose bytes may end a request, nor one just
// opened; of the rest the oldest; and the newcomer is refused only when
// every connection has a request in hand, or at the hard cap.
#include "bench/live/connection_cap.h"

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

const ConnectionCap CAP = {3, 5, std::chrono::milliseconds(500)};

// One letter a connection, in the order they are held: i idle or sending a
// head, u with bytes unread, r with a request in hand. The digit after it
// is how long ago it began waiting, in tenths of a second.
std::vector<HeldConnection> connections(const std::string &pattern, Clock::time_point now) {
    std::vector<HeldConnection> held;
    for (size_t i = 0; i + 1 < pattern.size(); i += 2) {
        HeldConnection connection;
        connection.waiting_since = now - std::chrono::milliseconds(100 * (pattern[i + 1] - '0'));
        connection.request_in_hand = pattern[i] == 'r';
        connection.bytes_unread = pattern[i] == 'u';
        held.push_back(connection);
    }
    return held;
}

struct RoomCase {
    const char *held;
    RoomVerdict verdict;
    size_t index;  // for close_one
    const char *name;
};

const RoomCase ROOM_CASES[] = {
    {"", RoomVerdict::let_in, 0, "nothing held"},
    {"r9r9", RoomVerdict::let_in, 0, "below the cap, whatever is held"},
    {"i6i8i7", RoomVerdict::close_one, 1, "at the cap: the oldest idle one"},
    {"r9i6i7", RoomVerdict::close_one, 2, "one with a request in hand stays, older or not"},
    {"u9i6r9", RoomVerdict::close_one, 1, "one with bytes unread stays"},
    {"i6i6i6", RoomVerdict::close_one, 0, "the first of those equally old"},
    {"i9i4i3", RoomVerdict::close_one, 0, "one in its grace stays"},
    {"i5i4i3", RoomVerdict::close_one, 0, "the grace is over when it has lasted"},
    {"i4i4i3", RoomVerdict::let_in, 0, "all in their grace: let in over the cap"},
    {"r1r2r3", RoomVerdict::refuse, 0, "every one has a request in hand"},
    {"r6u7r8", RoomVerdict::let_in, 0, "bytes unread may end in a request: let in over the cap"},
    {"u1u2u3u4u5", RoomVerdict::refuse, 0, "at the hard cap"},
    {"r1r2r3r4i6", RoomVerdict::close_one, 4, "past the cap, the one without a request"},
};

TEST(MakeRoom, ClosesTheOldestConnectionWithoutARequest) {
    for (const RoomCase &c : ROOM_CASES) {
        SCOPED_TRACE(c.name);
        auto now = Clock::now();
        Room room = make_room(connections(c.held, now), CAP, now);
        EXPECT_EQ(room.verdict, c.verdict);
        if (c.verdict == RoomVerdict::close_one) EXPECT_EQ(room.index, c.index);
    }
}

// The cap that a process's open files hold: twice the cap, let in past it,
// and 32 more.
TEST(ConnectionCap, IsWhatTheOpenFileLimitHolds) {
    const struct {
        uint64_t open_files;
        size_t cap;
    } cases[] = {
        {1024, 256}, {544, 256}, {543, 255}, {200, 84}, {48, 8}, {47, 7}, {33, 0}, {32, 0}, {0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.open_files);
        EXPECT_EQ(cap_within_open_files(c.open_files, 256), c.cap);
    }
    EXPECT_EQ(cap_within_open_files(100000, 256), 256u);
    EXPECT_EQ(open_files_needed(256), 544u);
    EXPECT_EQ(open_files_needed(8), 48u);
}

}  // namespace
