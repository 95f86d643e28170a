// The scenario parser: what it makes of good lines, and the one message it
// gives for each kind of bad line.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

#include "bench/scenario/scenario_parser.h"

namespace {

// Parses a scenario held in a string. No file stands behind the name test.scenario: it is the
// prefix of the messages the tables below spell out, so changing it changes those expectations
// too.
bool parse(const std::string &text, Scenario &scenario, std::string &error) {
    std::istringstream input(text);
    return parse_scenario(input, "test.scenario", scenario, error);
}

struct VariableLine {
    const char *text;
    ActionRecord action;
    const char *name;
};

// Checks that a variable's host name, short name and number lead to the same action: AIRSPEED and
// 61 both give SetVariable{AIRSPEED, 80}. Values stay in the variable's own unit, so 1.2 g is
// written as 748.8, which is 1.2 times 624. The word free in place of a number gives a LetGoHandle
// instead of a SetVariable. No row places a gauge, so these lines must parse without one.
TEST(ScenarioParserTest, VariablesGoByHostNameShortNameOrId) {
    static const VariableLine LINES[] = {
        {"0 set AIRSPEED 80", SetVariable{AIRSPEED, 80}, "host name"},
        {"0 set 61 80", SetVariable{AIRSPEED, 80}, "raw id"},
        {"0 set spoilers 1.2", SetVariable{SPOILERS_HANDLE_POS, 1.2}, "short name"},
        {"0 set SPOILERS_HANDLE_POS free", LetGoHandle{}, "the handle let go"},
        {"0 set 325 free", LetGoHandle{}, "by id, let go"},
        {"0 ramp FLAPS_HANDLE_POS 4500 1000", RampVariable{FLAPS_HANDLE_POS, 4500, 1000}, "ramp"},
        {"0 set g_force 748.8", SetVariable{G_FORCE, 748.8}, "1.2 g"},
        {"0 set 351 624", SetVariable{G_FORCE, 624}, "1 g by id"},
        {"0 expect variable spoilers 16383", ExpectVariable{SPOILERS_HANDLE_POS, 16383},
         "expect the handle"},
        {"0 expect variable G_FORCE 624", ExpectVariable{G_FORCE, 624}, "expect by host name"},
    };
    for (const VariableLine &line : LINES) {
        SCOPED_TRACE(line.name);
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(parse(line.text, scenario, error)) << error;
        // Asserted, not just expected, because the next check indexes the first action and must
        // not run on an empty vector.
        ASSERT_EQ(scenario.actions.size(), 1u);
        EXPECT_TRUE(scenario.actions[0].what == line.action);
    }
}

// Follows what the parser holds to be on the panel through a removal and a second placing. The
// press at 20 ms is accepted because the radio came back at 10 ms; without that second place line
// it is refused, as a case in a later test shows. Removing the radio must also leave the slats in
// place, or their own removal at 30 ms would fail.
TEST(ScenarioParserTest, AGaugeRemovedAndPlacedAgainIsOnThePanelAgain) {
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(parse("0 place radio\n0 place slats\n10 remove radio\n10 place radio\n"
                      "20 press power\n30 remove slats\n",
                      scenario, error))
        << error;
    ASSERT_EQ(scenario.actions.size(), 6u);
    // Short gauge names are stored as full ones: radio becomes Com_AR3201 and slats becomes Becs.
    // Indices count the action lines from zero, so 2 is the removal at 10 ms and 5 the one at 30
    // ms.
    EXPECT_TRUE(scenario.actions[2].what == ActionRecord(Remove{"Com_AR3201"}));
    EXPECT_TRUE(scenario.actions[5].what == ActionRecord(Remove{"Becs"}));
}

// Reads one long scenario that mixes absolute and relative times. A +N adds to the time of the
// line before: +250 after 0 gives 250, +0 keeps 250, and +10 after 300 gives 310. Several lines
// may share a time, and they must keep their written order.
TEST(ScenarioParserTest, ReadsTimesActionsAndArguments) {
    const std::string text =
        "# a comment line\n"
        "\n"
        "0 clock 0xFFFFF000   # the clock about to wrap\n"
        "0 place radio\n"
        "+250 press outer\n"
        "+0 drag -11 0 4\n"
        "300 press 57 27\n"
        "300 set com 118.00\n"
        "+10 ramp airspeed 100 20000\n"
        "400 expect display \"188.88\"\n"
        "400 expect display \"\"\n"
        "500 expect key Becs KEY_SPOILERS_SET 16383 within 500\n"
        "500 expect value selector_pointer -34\n"
        "600 snapshot face.png 3\n"
        "600 snapshot tuned.png \"the radio tuned\"\n"
        "600 chart slats.png \"the slat loop\"\n"
        "700 release\n"
        "700 release 60 30\n";
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(parse(text, scenario, error)) << error;
    const std::vector<Action> &a = scenario.actions;
    // The text has 18 lines, and the comment and the blank line give no action, so 16 remain. The
    // loop below indexes this vector by the rows of EXPECTED, so a new line in the text needs a
    // row at the same place and a new count here.
    ASSERT_EQ(a.size(), 16u);
    // Comment and blank lines still count in the numbering: the clock line is the first action but
    // the third line of the text.
    EXPECT_EQ(a[0].line, 3);
    // The parsed form of the action lines, in order, with defaults filled in: a snapshot without a
    // scale gets 1, even when a caption follows the file name, and a release without a point holds
    // nullopt. A press holds either a control's name or a point, and then the name is empty. A COM
    // frequency is packed as hex digits without its leading 1, so 118.00 becomes 0x1800.
    const struct {
        uint32_t time_ms;
        ActionRecord action;
    } EXPECTED[] = {
        {0, SetClock{0xFFFFF000u}},
        {0, Place{"Com_AR3201"}},
        {250, Press{"outer", std::nullopt}},
        {250, Drag{-11, 0, 4}},
        {300, Press{"", FacePoint{57, 27}}},
        {300, SetCom{0x1800u}},
        {310, RampVariable{AIRSPEED, 100, 20000}},
        {400, ExpectDisplay{"188.88"}},
        {400, ExpectDisplay{""}},
        {500, ExpectKey{"Becs", KEY_SPOILERS_SET, 16383, 500}},
        {500, ExpectValue{5, -34.0}},
        {600, Snapshot{"face.png", 3, ""}},
        {600, Snapshot{"tuned.png", 1, "the radio tuned"}},
        {600, Chart{"slats.png", "the slat loop"}},
        {700, Release{std::nullopt}},
        {700, Release{FacePoint{60, 30}}},
    };
    for (size_t i = 0; i < std::size(EXPECTED); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].time_ms, EXPECTED[i].time_ms);
        EXPECT_TRUE(a[i].what == EXPECTED[i].action);
    }
}

struct BadLine {
    const char *text;      // after "0 place radio" on line 1
    const char *expected;  // the whole message
};

// A line is judged from left to right: its time, its action, the arguments, then the end of the
// line. So 'press outer' fails on the missing time although press is a known action. The radio is
// placed beforehand so that lines needing it get as far as their arguments, while the slats stay
// off the panel for the row that tries to remove them.
TEST(ScenarioParserTest, EachBadLineGetsOneMessageNamingFileLineAndWhatWasExpected) {
    // The messages are compared whole, with their lists of choices. A new action name therefore
    // changes three rows (jump, the bare time and plcae), and a new variable can change those for
    // set, ramp and expect variable. The last two offer no COM_FREQUENCY, which set does accept. A
    // near miss such as plcae gets a hint, jump gets none. Some rows sit just past a limit:
    // 86400001 for the time, 17 for the scale, 5 for the memory channel.
    static const BadLine CASES[] = {
        {"press outer",
         "test.scenario:2: expected a time in ms (0 to 86400000, or +N after the previous line), "
         "found 'press'"},
        {"-5 wait",
         "test.scenario:2: expected a time in ms (0 to 86400000, or +N after the previous line), "
         "found '-5'"},
        {"86400001 wait",
         "test.scenario:2: expected a time in ms (0 to 86400000, or +N after the previous line), "
         "found '86400001'"},
        {"100 jump",
         "test.scenario:2: expected an action (clock, place, remove, press, drag, release, set, "
         "ramp, snapshot, chart, expect, memories, wait) after the time, found 'jump'"},
        {"100",
         "test.scenario:2: expected an action (clock, place, remove, press, drag, release, set, "
         "ramp, snapshot, chart, expect, memories, wait) after the time, found the end of the line"},
        {"100 place autopilot",
         "test.scenario:2: expected a gauge (Com_AR3201 or radio, Becs or slats), found "
         "'autopilot'"},
        {"100 press knob",
         "test.scenario:2: expected a control (outer, inner, selector, store, power) or a point "
         "X Y, found 'knob'"},
        {"100 press 10", "test.scenario:2: expected the point's Y in pixels, found the end of the line"},
        {"100 drag 5", "test.scenario:2: expected DY in pixels, found the end of the line"},
        // Numbers out of range were refused without their range, the first
        // as no point at all.
        {"100 press 20000 5",
         "test.scenario:2: expected the point's X in pixels from -10000 to 10000, found '20000'"},
        {"100 press 5 -20000",
         "test.scenario:2: expected the point's Y in pixels from -10000 to 10000, found '-20000'"},
        {"100 drag 2000 0", "test.scenario:2: expected DX in pixels from -1000 to 1000, found '2000'"},
        // A fraction was refused as no number at all: "expected DX in pixels".
        {"100 drag 1.5 0",
         "test.scenario:2: expected a whole number of pixels for DX, found '1.5'"},
        {"100 press 2.5 3",
         "test.scenario:2: expected a whole number of pixels for the point's X, found '2.5'"},
        {"100 release 4 -0.5",
         "test.scenario:2: expected a whole number of pixels for the point's Y, found '-0.5'"},
        {"100 plcae radio",
         "test.scenario:2: expected an action (clock, place, remove, press, drag, release, set, "
         "ramp, snapshot, chart, expect, memories, wait) after the time, found 'plcae' (did you "
         "mean 'place'?)"},
        {"100 expect dispaly \"\"",
         "test.scenario:2: expected what to expect (display, value, key, variable or memory), "
         "found 'dispaly' (did you mean 'display'?)"},
        {"100 release 20000 0",
         "test.scenario:2: expected the point's X in pixels from -10000 to 10000, found '20000'"},
        {"100 expect key KEY_COM_RADIO_SET 1 within 100000000",
         "test.scenario:2: expected MS from 1 to 86400000 after 'within', found '100000000'"},
        {"100 drag 5 0 0", "test.scenario:2: expected STEPS from 1 to 1000, found '0'"},
        {"100 drag 5 0 2 3",
         "test.scenario:2: expected the end of the line after 'drag' and its arguments, found '3'"},
        {"100 release now",
         "test.scenario:2: expected the point's X in pixels, or the end of the line, found 'now'"},
        {"100 release 5", "test.scenario:2: expected the point's Y in pixels, found the end of the line"},
        {"100 release 5 6 7",
         "test.scenario:2: expected the end of the line after 'release' and its arguments, found "
         "'7'"},
        {"100 set speed 40",
         "test.scenario:2: expected a variable (AIRSPEED, airspeed or 61; FLAPS_HANDLE_POS, "
         "flaps or 328; G_FORCE, g_force or 351; SPOILERS_HANDLE_POS, spoilers or 325; "
         "COM_FREQUENCY, com or 23), found 'speed'"},
        {"100 set flaps high", "test.scenario:2: expected a number for FLAPS_HANDLE_POS, found 'high'"},
        {"100 set spoilers high",
         "test.scenario:2: expected a number for SPOILERS_HANDLE_POS (or free), found 'high'"},
        {"100 set flaps free", "test.scenario:2: expected a number for FLAPS_HANDLE_POS, found 'free'"},
        {"100 set g 1.2",
         "test.scenario:2: 'g' names no variable: 325 is the spoiler handle, SPOILERS_HANDLE_POS "
         "(spoilers); the G force is G_FORCE (g_force, 351)"},
        {"100 ramp weight 624 100",
         "test.scenario:2: 'weight' names no variable: 351 is the G force, G_FORCE (g_force), 624 "
         "per g"},
        {"100 expect variable com 121.50",
         "test.scenario:2: expected a variable (AIRSPEED, airspeed or 61; FLAPS_HANDLE_POS, "
         "flaps or 328; G_FORCE, g_force or 351; SPOILERS_HANDLE_POS, spoilers or 325), found 'com'"},
        {"100 expect variable spoilers out",
         "test.scenario:2: expected the value of SPOILERS_HANDLE_POS, found 'out'"},
        {"100 expect value selector_pointer up",  // once "expected the expected value"
         "test.scenario:2: expected the value of selector_pointer, found 'up'"},
        {"100 remove slats",
         "test.scenario:2: remove needs Becs on the panel: expected a 'place' line for it before it"},
        {"100 remove speaker",
         "test.scenario:2: expected a gauge (Com_AR3201 or radio, Becs or slats), found 'speaker'"},
        {"100 set com 118.0", "test.scenario:2: expected a COM frequency from 100.00 to 199.99 written with two "
                              "decimals, such as 121.50, found '118.0'"},
        {"100 ramp com 120.00 100",
         "test.scenario:2: expected a variable (AIRSPEED, airspeed or 61; FLAPS_HANDLE_POS, "
         "flaps or 328; G_FORCE, g_force or 351; SPOILERS_HANDLE_POS, spoilers or 325), found 'com'"},
        {"100 ramp airspeed 100 0",
         "test.scenario:2: expected the ramp's duration in ms (1 to 86400000), found '0'"},
        {"100 snapshot face.jpg",
         "test.scenario:2: expected a file name ending in .png (no folder), found 'face.jpg'"},
        {"100 snapshot ../face.png",
         "test.scenario:2: expected a file name ending in .png (no folder), found '../face.png'"},
        {"100 snapshot face.png 17", "test.scenario:2: expected a SCALE from 1 to 16, found '17'"},
        {"100 snapshot face.png off",
         "test.scenario:2: expected a SCALE from 1 to 16, found 'off'"},
        {"100 snapshot face.png 2 off",
         "test.scenario:2: expected a caption in double quotes or the end of the line, found "
         "'off'"},
        {"100 snapshot face.png \"\"",
         "test.scenario:2: expected a caption in double quotes or the end of the line, found "
         "''"},
        {"100 chart slats.svg \"the loop\" \"again\"",
         "test.scenario:2: expected the end of the line after 'chart' and its arguments, found "
         "'again'"},
        {"100 chart slats.pdf",
         "test.scenario:2: expected a file name ending in .svg or .png (no folder), found "
         "'slats.pdf'"},
        {"100 expect display \"121.50",
         "test.scenario:2: expected a closing \" after \"121.50"},
        {"100 expect display",
         "test.scenario:2: expected the display TEXT (\"\" for blank), found the end of the line"},
        {"100 expect frequency 121.50",
         "test.scenario:2: expected what to expect (display, value, key, variable or memory), "
         "found 'frequency'"},
        {"100 expect memory 5 121.50",
         "test.scenario:2: expected a memory channel from 1 to 4, found '5'"},
        {"100 expect memory 3 high",
         "test.scenario:2: expected a COM frequency like 118.00, found 'high'"},
        {"100 expect value pointer 30",
         "test.scenario:2: expected an element with a callback (outer_knob_icon, inner_knob_icon, "
         "selector_knob_icon, selector_pointer, power_indicator, frequency_display), found "
         "'pointer'"},
        {"100 expect key KEY_AUTOPILOT_ON 1",
         "test.scenario:2: expected a key event (a host name such as KEY_COM_RADIO_SET, or a "
         "number), found 'KEY_AUTOPILOT_ON'"},
        {"100 expect key KEY_COM_RADIO_SET",
         "test.scenario:2: expected the event's value (decimal or 0x hex), found the end of the "
         "line"},
        {"100 expect key KEY_SPOILERS_SET 0 after 5",
         "test.scenario:2: expected 'within MS' or the end of the line, found 'after'"},
    };
    for (const BadLine &c : CASES) {
        SCOPED_TRACE(c.text);
        Scenario scenario;
        // Made anew for each row, so a refusal that sets no message leaves this empty instead of
        // showing the previous row's text.
        std::string error;
        EXPECT_FALSE(parse(std::string("0 place radio\n") + c.text + "\n", scenario, error));
        EXPECT_EQ(error, c.expected);
    }
}

// Unlike in BadLine, the text is the whole scenario with its newlines, because the earlier lines
// are part of what a case tests.
struct OrderCase {
    const char *text;
    const char *expected;
};

// Covers what the parser has to remember from one line to the next: the previous time, the gauges
// now on the panel, and the output files already claimed together with the line that claimed them.
TEST(ScenarioParserTest, LinesThatDependOnEarlierLinesAreCheckedInOrder) {
    static const OrderCase CASES[] = {
        {"500 place radio\n400 wait\n",
         "test.scenario:2: expected a time not before the previous line's 500 ms, found '400'"},
        {"86400000 place radio\n+1 wait\n",
         "test.scenario:2: expected a time up to 86400000 ms, found '+1' (86400001 ms)"},
        {"0 place slats\n10 press store\n",
         "test.scenario:2: press needs the radio: expected a 'place radio' line before it"},
        {"0 place slats\n10 snapshot face.png\n",
         "test.scenario:2: snapshot needs the radio: expected a 'place radio' line before it"},
        {"0 place slats\n10 expect display \"\"\n",
         "test.scenario:2: expect needs the radio: expected a 'place radio' line before it"},
        {"0 place radio\n10 remove radio\n20 press power\n",
         "test.scenario:3: press needs the radio: expected a 'place radio' line before it"},
        {"0 place slats\n10 remove slats\n20 remove Becs\n",
         "test.scenario:3: remove needs Becs on the panel: expected a 'place' line for it before it"},
        {"0 place radio\n10 snapshot face.png\n20 snapshot face.png \"later\"\n",
         "test.scenario:3: expected a file name no line before writes, found 'face.png' (line 2 "
         "writes it)"},
        {"0 place radio\n10 snapshot slats.png\n20 chart slats.png\n",
         "test.scenario:3: expected a file name no line before writes, found 'slats.png' (line 2 "
         "writes it)"},
        {"0 place radio\n10 memories none\n",
         "test.scenario:2: memories sets the memory file the radio reads when it is placed: "
         "expected it before the 'place radio' line, but the radio is placed already"},
        {"0 memories 121.50 118.00 121.62\n",
         "test.scenario:1: expected memory channel 4's frequency, a COM frequency from 100.00 to "
         "199.99 written with two decimals, such as 121.50, found the end of the line"},
        {"0 memories 121.5 118.00 121.62 136.97\n",
         "test.scenario:1: expected memory channel 1's frequency, a COM frequency from 100.00 to "
         "199.99 written with two decimals, such as 121.50, or none, found '121.5'"},
        {"0 memories none 118.00\n",
         "test.scenario:1: expected the end of the line after 'memories' and its arguments, found "
         "'118.00'"},
        {"# nothing but a comment\n\n",
         "test.scenario: expected at least one action line (TIME ACTION ...), found none"},
    };
    for (const OrderCase &c : CASES) {
        SCOPED_TRACE(c.text);
        Scenario scenario;
        std::string error;
        EXPECT_FALSE(parse(c.text, scenario, error));
        EXPECT_EQ(error, c.expected);
    }
}

// Uses the entry point that takes a path instead of a stream. Nothing has been read when opening
// fails, so the message carries the path without a line number.
TEST(ScenarioParserTest, MissingFileIsNamedInTheMessage) {
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(parse_scenario_file("/nonexistent/demo.scenario", scenario, error));
    // The end of the message is the system's own text for a missing file, so this comparison
    // depends on the platform's wording.
    EXPECT_EQ(error,
              "/nonexistent/demo.scenario: cannot read the scenario file: No such file or directory");
}

}  // namespace
