// The timeline: how entries read, and which repeated events it folds.
#include <gtest/gtest.h>

#include <sstream>

#include "bench/session/timeline.h"

namespace {

// tick_ms runs 1000 ms ahead of time_ms, so a test can tell which of the two clocks a column
// shows: time 9500 comes out as 9500,10500 in the csv.
TimelineEntry key(uint32_t time_ms, const char *gauge, ID32 id, UINT32 value) {
    TimelineEntry entry;
    entry.time_ms = time_ms;
    entry.tick_ms = time_ms + 1000;
    entry.gauge = gauge;
    entry.id = id;
    entry.value = value;
    return entry;
}

// The id and value of 0 are fillers: is_display makes the entry read as its text, not as a key
// event.
TimelineEntry display_of(uint32_t time_ms, const char *gauge, const char *text) {
    TimelineEntry entry = key(time_ms, gauge, 0, 0);
    entry.is_display = true;
    entry.text = text;
    return entry;
}

// The reason is the whole sentence a reader sees. describe() puts just the time and the gauge
// before it, so the callers pass it complete with its channel and path.
TimelineEntry lost_store_of(uint32_t time_ms, const char *gauge, const std::string &reason) {
    TimelineEntry entry = key(time_ms, gauge, 0, 0);
    entry.is_lost_store = true;
    entry.text = reason;
    return entry;
}

TEST(TimelineTest, EntriesReadWithHostNamesValuesAndMeanings) {
    TimelineEntry display = display_of(1500, "Com_AR3201", "188.88");
    TimelineEntry lost = lost_store_of(
        9500, "Com_AR3201",
        "store to channel 3 not kept: cannot write /p/StoredFrequencies.n00: Permission denied");
    struct Case {
        TimelineEntry entry;
        const char *expected;
    };
    // The time is right-aligned in 8 columns and the gauge name padded to 10, with two spaces
    // after it: Becs gets 6 + 2 = 8 spaces. The digits of 0x2150 are the frequency without its
    // leading 1, hence 121.50. An id without a known name, 12345, reads as its number, and an
    // event without a meaning ends after its value.
    const Case CASES[] = {
        {key(7000, "Com_AR3201", KEY_COM_RADIO_SET, 0x2150),
         "    7000 ms  Com_AR3201  KEY_COM_RADIO_SET 0x2150 (121.50)"},
        {key(27666, "Becs", KEY_SPOILERS_SET, 0), "   27666 ms  Becs        KEY_SPOILERS_SET 0 (retracted)"},
        {key(0, "Becs", KEY_SPOILERS_SET, 16383), "       0 ms  Becs        KEY_SPOILERS_SET 16383 (deployed)"},
        {key(7400, "Com_AR3201", KEY_COM_RADIO_WHOLE_DEC, 0),
         "    7400 ms  Com_AR3201  KEY_COM_RADIO_WHOLE_DEC 0"},
        {key(5, "Becs", 12345, 7), "       5 ms  Becs        12345 7"},
        {display, "    1500 ms  Com_AR3201  display \"188.88\""},
        {lost, "    9500 ms  Com_AR3201  store to channel 3 not kept: cannot write "
               "/p/StoredFrequencies.n00: Permission denied"},
    };
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Timeline::describe(c.entry), c.expected);
    }
}

TEST(TimelineTest, OnlyARepeatOfTheCycleBeforeIsFolded) {
    // The null stream means no echo; the entries are kept all the same.
    Timeline timeline(nullptr);
    timeline.key_event(key(0, "Becs", KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE, 0), 0);
    timeline.key_event(key(0, "Becs", KEY_SPOILERS_SET, 16383), 0);
    timeline.key_event(key(55, "Becs", KEY_SPOILERS_SET, 16383), 1);     // folded
    timeline.key_event(key(55, "Com_AR3201", KEY_SPOILERS_SET, 16383), 1);  // another gauge
    // The cycle before sent the same event from the same gauge, but with 16383. A changed value is
    // news, so it gets an entry.
    timeline.key_event(key(111, "Becs", KEY_SPOILERS_SET, 0), 2);
    // Regression: a deployment long after the last one was folded as a repeat.
    timeline.key_event(key(5000, "Becs", KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE, 0), 90);
    // Two identical events outside any cycle are both kept: NOT_IN_CYCLE has no cycle before it,
    // so the second does not count as a repeat of the first.
    timeline.key_event(key(5000, "Com_AR3201", KEY_COM_RADIO_FRACT_DEC, 0), NOT_IN_CYCLE);
    timeline.key_event(key(5000, "Com_AR3201", KEY_COM_RADIO_FRACT_DEC, 0), NOT_IN_CYCLE);
    std::vector<uint32_t> shown_at;
    for (const TimelineEntry &entry : timeline.entries()) shown_at.push_back(entry.time_ms);
    // Eight events went in and seven entries came out. The one entry at 55 ms is that of
    // Com_AR3201; the event of Becs at that time was folded, and its first entry still says 0.
    EXPECT_EQ(shown_at, (std::vector<uint32_t>{0, 0, 55, 111, 5000, 5000, 5000}));
    const TimelineEntry *last = timeline.last_key_event(KEY_SPOILERS_SET, "Becs");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->time_ms, 111u);
    // An empty gauge name matches any gauge. The newest KEY_SPOILERS_SET is that of Becs at 111
    // ms, after the one of Com_AR3201 at 55 ms.
    EXPECT_EQ(timeline.last_key_event(KEY_SPOILERS_SET, "")->gauge, "Becs");
    EXPECT_EQ(timeline.folded(), 1u);
}

// A folded event is counted, not kept as a row, but it is the last event
// an `expect key ... within` sees.
TEST(TimelineTest, AFoldedEventIsCountedAndIsTheLastSent) {
    Timeline timeline(nullptr);
    // Cycle 2 is compared with cycle 1, which was folded itself and has no entry. The fold must
    // therefore remember the last cycle sent, not the cycle of the last entry, or the chain would
    // break at the third event.
    for (long cycle = 0; cycle < 1000; ++cycle)
        timeline.key_event(key(static_cast<uint32_t>(cycle * 55), "Becs", KEY_SPOILERS_SET, 16383), cycle);
    EXPECT_EQ(timeline.entries().size(), 1u);
    EXPECT_EQ(timeline.folded(), 999u);
    const TimelineEntry *last = timeline.last_key_event(KEY_SPOILERS_SET, "");
    ASSERT_NE(last, nullptr);
    // 999 * 55 = 54945 ms, the time of the last folded event.
    EXPECT_EQ(last->time_ms, 999u * 55);
}

TEST(TimelineTest, DisplayTextIsRecordedWhenItChanges) {
    Timeline timeline(nullptr);
    // Six texts leave four entries. The first blank is recorded, as the gauge had shown nothing
    // yet; the second blank and the second 188.88 repeat the text before. The later blank counts
    // again because 188.88 came in between.
    for (const char *text : {"", "", "188.88", "188.88", "", "121.50"})
        timeline.display_text(display_of(0, "Com_AR3201", text));
    EXPECT_EQ(timeline.entries().size(), 4u);
    // A blank display is written as a quoted empty value, which keeps it apart from the meaning
    // column, empty without quotes.
    EXPECT_EQ(timeline.csv(),
              "time_ms,tick_ms,gauge,kind,name,value,meaning\n"
              "0,1000,Com_AR3201,display,frequency_display,\"\",\n"
              "0,1000,Com_AR3201,display,frequency_display,188.88,\n"
              "0,1000,Com_AR3201,display,frequency_display,\"\",\n"
              "0,1000,Com_AR3201,display,frequency_display,121.50,\n");
}

// A cycle asks before it builds a display entry: only a text the timeline
// would record is new.
TEST(TimelineTest, ADisplayTextIsNewOnlyWhereItWouldBeRecorded) {
    Timeline timeline(nullptr);
    timeline.display_text(display_of(0, "Com_AR3201", "188.88"));
    struct Case {
        const char *gauge;
        const char *text;
        bool is_new;
        const char *name;
    };
    // All four are judged against the one recorded text, 188.88 on Com_AR3201. The last case has
    // that same text on another gauge, so the text alone does not decide.
    const Case CASES[] = {
        {"Com_AR3201", "188.88", false, "the text the gauge shows already"},
        {"Com_AR3201", "121.50", true, "another text of the gauge"},
        {"Com_AR3201", "", true, "the display gone blank"},
        {"Com_AR3210", "188.88", true, "the first text of another gauge"},
    };
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timeline.display_text_is_new(c.gauge, c.text), c.is_new);
    }
    // The 8 asks for page rows, yet the answer is false: rows alone do not make a display text
    // worth building an entry for.
    Timeline keeping_nothing(TimelineViews{nullptr, false, 8});
    EXPECT_FALSE(keeping_nothing.display_text_is_new("Com_AR3201", "188.88"))
        << "a timeline that keeps and echoes no entries records no text";
}

// A lost store's reason names a path, which may hold any byte: echoed to
// the terminal as it was, a control byte in the path reached it.
TEST(TimelineTest, TheEchoShowsBytesOutsidePrintableAsciiEscaped) {
    std::ostringstream echo;
    Timeline timeline(&echo);
    TimelineEntry lost = lost_store_of(
        9500, "Com_AR3201",
        "store to channel 3 not kept: cannot create /p\x1B[31m/FSX Tavelo: Not a directory");
    timeline.lost_store(lost);
    // The single byte 1B becomes the four characters \x1B, while the printable [31m after it stays
    // as it is. The echo ends the line itself.
    EXPECT_EQ(echo.str(),
              "    9500 ms  Com_AR3201  store to channel 3 not kept: cannot create "
              "/p\\x1B[31m/FSX Tavelo: Not a directory\n");
    EXPECT_NE(timeline.csv().find(lost.text), std::string::npos) << "the file keeps the bytes";
}

TEST(TimelineTest, AStoreNotKeptIsARowOfItsOwnKind) {
    Timeline timeline(nullptr);
    // The comma in the path makes the csv quote the reason; unquoted it would split into two
    // columns. The reason stands under meaning, and the value column stays empty.
    timeline.lost_store(lost_store_of(
        9500, "Com_AR3201",
        "store to channel 3 not kept: cannot write /p/a, b: No space left on device"));
    EXPECT_EQ(timeline.csv(),
              "time_ms,tick_ms,gauge,kind,name,value,meaning\n"
              "9500,10500,Com_AR3201,lost_store,StoredFrequencies.bcd,,\"store to channel 3 not "
              "kept: cannot write /p/a, b: No space left on device\"\n");
}

}  // namespace

// One record, two views: the run's entries fold a repeat of the cycle
// before, the page's rows count every repeat of a value on its row, in
// panel time; each view is kept only when asked for.
TEST(TimelineTest, TheRunsEntriesAndThePagesRowsComeFromOneRecord) {
    struct ViewCase {
        TimelineViews views;
        size_t entries, rows;
        const char *name;
    };
    // The views are given as the echo stream, whether entries are kept, and a number for the
    // page's rows, where 0 keeps none.
    static const ViewCase CASES[] = {
        {{nullptr, true, 10}, 3, 2, "both views"},
        {{nullptr, true, 0}, 3, 0, "a run: entries only"},
        {{nullptr, false, 10}, 0, 2, "the page: rows only"},
    };
    for (const ViewCase &c : CASES) {
        SCOPED_TRACE(c.name);
        Timeline timeline(c.views);
        timeline.start_count(1000);
        timeline.key_event(key(0, "Becs", KEY_SPOILERS_SET, 0), 0);
        timeline.key_event(key(55, "Becs", KEY_SPOILERS_SET, 0), 1);  // folded in the entries
        // Cycle 3 does not follow cycle 1 directly, so the entries take it as new: cycles 0, 3 and
        // 4 make three. The rows ignore the gap and count it as the third repeat of value 0.
        timeline.key_event(key(166, "Becs", KEY_SPOILERS_SET, 0), 3);  // a cycle skipped
        timeline.key_event(key(222, "Becs", KEY_SPOILERS_SET, 16383), 4);
        EXPECT_EQ(timeline.entries().size(), c.entries);
        EXPECT_EQ(timeline.rows().rows().size(), c.rows);
        // All four events are counted, even where no row is kept.
        EXPECT_EQ(timeline.rows().events_recorded(), 4u);
        // Without rows there is no rows()[0] to read below.
        if (c.rows == 0) continue;
        EXPECT_EQ(timeline.rows().rows()[0].first_ms, 1000u);
        // Row times run 1000 ms ahead of time_ms: the last event with value 0 came at 166 ms and
        // reads 1166.
        EXPECT_EQ(timeline.rows().rows()[0].last_ms, 1166u);
        EXPECT_EQ(timeline.rows().rows()[0].repeats, 3u);
    }
}
