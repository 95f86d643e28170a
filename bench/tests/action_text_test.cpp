// Every action written back as a scenario line reads back as the same
// action: the recorder writes what it applied with the parser's own table.
#include <gtest/gtest.h>

#include <sstream>

#include "bench/scenario/scenario_parser.h"

namespace {

// Only which alternative `kind` holds is ever looked at, so the records in the table are left
// empty; their contents are not compared with what the line reads as.
struct ActionLine {
    const char *line;  // without its time
    ActionRecord kind;  // a record of the kind the line reads as
    const char *name;
};

// The written text is compared with the line character by character, so each line has to be in the
// writer's own spelling, "121.50" and not "121.5". A new kind of action needs at least one line
// here, or the check at the end of the test fails.
const ActionLine ACTION_LINES[] = {
    {"clock 4294967295",                              SetClock{},                  "clock"},
    {"place Becs",                                    Place{},                     "place"},
    {"remove Becs",                                   Remove{},                    "remove"},
    {"press 60 -7",                                   Press{},                     "press at a point"},
    {"press store",                                   Press{},                     "press a control"},
    {"drag 1 -2",                                     Drag{},                      "drag one step"},
    {"drag -1 0 14",                                  Drag{},                      "drag in steps"},
    {"release",                                       Release{},                   "release in place"},
    {"release 60 71",                                 Release{},                   "release at a point"},
    {"set AIRSPEED 0.1",                              SetVariable{},               "set a fraction"},
    {"set G_FORCE -748.8",                            SetVariable{},               "set below zero"},
    {"set SPOILERS_HANDLE_POS free",                  LetGoHandle{},               "let go the handle"},
    {"set COM_FREQUENCY 121.50",                      SetCom{},                    "set the COM"},
    {"ramp AIRSPEED 300 4799",                        RampVariable{},              "ramp"},
    {"snapshot face.png",                             Snapshot{},                  "snapshot"},
    {"snapshot face.png 3 \"the face # at 3x\"",      Snapshot{},                  "snapshot, scale, caption"},
    {"chart slats.svg \"the slats\"",                 Chart{},                     "chart"},
    {"expect display \"\"",                           ExpectDisplay{},             "a blank display"},
    {"expect display \"121.50\"",                     ExpectDisplay{},             "a display"},
    {"expect value selector_pointer 90",              ExpectValue{},               "an element value"},
    {"expect key KEY_COM_RADIO_SET 8528",             ExpectKey{},                 "a key event"},
    {"expect key Becs KEY_SPOILERS_SET 0 within 60",  ExpectKey{},                 "a gauge's, lately"},
    {"expect variable SPOILERS_HANDLE_POS 16383",     ExpectVariable{},            "a variable"},
    {"expect memory 4 136.97",                        ExpectMemory{},              "a memory"},
    {"memories 133.40 121.50 118.00 124.95",          Memories{},                  "memories"},
    {"memories none",                                 Memories{},                  "no memory file"},
    {"wait",                                          Wait{},                      "wait"},
};

// Uses EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
// Callers have to stop on false, as the scenario may then hold no action to look at.
bool parse_lines(const std::string &text, Scenario &scenario) {
    std::istringstream input(text);
    std::string error;
    bool parsed = parse_scenario(input, "test.scenario", scenario, error);
    EXPECT_TRUE(parsed) << error;
    return parsed;
}

TEST(ActionTextTest, EveryActionWrittenBackReadsBackTheSame) {
    // Sized from the variant itself, so a kind added to ActionRecord is looked for without a
    // change here.
    bool kind_seen[std::variant_size_v<ActionRecord>] = {};
    for (const ActionLine &entry : ACTION_LINES) {
        SCOPED_TRACE(entry.name);
        // The memories come before the radio is placed.
        const std::string before = std::holds_alternative<Memories>(entry.kind)
                                       ? "0 place Becs\n"
                                       : "0 place radio\n0 place Becs\n";
        // The line under test is the last one of the text, at 250 ms, after the gauges placed at
        // 0, so back() finds it however many came before.
        Scenario scenario;
        if (!parse_lines(before + "250 " + entry.line + "\n", scenario)) continue;
        const Action &action = scenario.actions.back();
        EXPECT_EQ(action.what.index(), entry.kind.index());
        kind_seen[action.what.index()] = true;
        std::string text;
        // A failed ASSERT leaves the whole test, so the remaining lines and the check of the kinds
        // are then not reached.
        ASSERT_TRUE(scenario_action_text(action, text));
        EXPECT_EQ(text, entry.line);
        // The written text carries no time, so the same "250 " goes in front again; otherwise the
        // two actions would differ in when they happen.
        Scenario again;
        if (!parse_lines(before + "250 " + text + "\n", again)) continue;
        // Compares more than the kind: "press 60 -7" and "press store" share one index, so the
        // earlier index check cannot tell them apart.
        EXPECT_TRUE(same_action(again.actions.back(), action)) << text;
    }
    for (size_t kind = 0; kind < std::size(kind_seen); ++kind)
        EXPECT_TRUE(kind_seen[kind]) << "no line for action kind " << kind;
}

TEST(ActionTextTest, ANumberIsWrittenWithTheDigitsItNeedsToReadBackExactly) {
    // 1/3 has no finite binary or decimal form, and 299.99999999999994 is the double just below
    // 300, so rounding to fewer digits would read back as another number.
    static const double NUMBERS[] = {0.1, 1.0 / 3, 748.8, -0.0, 1e-7, 299.99999999999994};
    for (double number : NUMBERS) {
        SCOPED_TRACE(number);
        Action action = action_at(0, SetVariable{AIRSPEED, number});
        std::string text;
        ASSERT_TRUE(scenario_action_text(action, text));
        Scenario again;
        if (!parse_lines("0 " + text + "\n", again)) continue;
        // Compares exactly, where EXPECT_DOUBLE_EQ would let neighbouring doubles pass. Zero is
        // the exception: 0.0 == -0.0 holds, so -0.0 may come back with either sign.
        EXPECT_EQ(std::get<SetVariable>(again.actions[0].what).value, number == 0 ? 0.0 : number)
            << text;
    }
}

// A quote would end the quoted text early and a line break would split the action over two lines,
// so neither could read back; the writer has to return false. The actions are built directly,
// without going through the parser.
TEST(ActionTextTest, ADisplayTextWithAQuoteCannotBeWritten) {
    std::string text;
    EXPECT_FALSE(scenario_action_text(action_at(0, ExpectDisplay{"a \"quoted\" text"}), text));
    EXPECT_FALSE(scenario_action_text(action_at(0, ExpectDisplay{"two\nlines"}), text));
}

}  // namespace
