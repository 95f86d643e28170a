// Every action written back as a scenario line reads back as the same
// action: the recorder writes what it applied with the parser's own table.
#include <gtest/gtest.h>

#include <sstream>

#include "bench/scenario/scenario_parser.h"

namespace {

struct ActionLine {
    const char *line;  // without its time
    ActionKind kind;
    const char *name;
};

const ActionLine ACTION_LINES[] = {
    {"clock 4294967295",                              ActionKind::set_clock,       "clock"},
    {"place Becs",                                    ActionKind::place,           "place"},
    {"remove Becs",                                   ActionKind::remove,          "remove"},
    {"press 60 -7",                                   ActionKind::press,           "press at a point"},
    {"press store",                                   ActionKind::press,           "press a control"},
    {"drag 1 -2",                                     ActionKind::drag,            "drag one step"},
    {"drag -1 0 14",                                  ActionKind::drag,            "drag in steps"},
    {"release",                                       ActionKind::release,         "release in place"},
    {"release 60 71",                                 ActionKind::release,         "release at a point"},
    {"set AIRSPEED 0.1",                              ActionKind::set_variable,    "set a fraction"},
    {"set G_FORCE -748.8",                            ActionKind::set_variable,    "set below zero"},
    {"set SPOILERS_HANDLE_POS free",                  ActionKind::let_go_handle,   "let go the handle"},
    {"set COM_FREQUENCY 121.50",                      ActionKind::set_com,         "set the COM"},
    {"ramp AIRSPEED 300 4799",                        ActionKind::ramp,            "ramp"},
    {"snapshot face.png",                             ActionKind::snapshot,        "snapshot"},
    {"snapshot face.png 3 \"the face # at 3x\"",      ActionKind::snapshot,        "snapshot, scale, caption"},
    {"chart slats.svg \"the slats\"",                 ActionKind::chart,           "chart"},
    {"expect display \"\"",                           ActionKind::expect_display,  "a blank display"},
    {"expect display \"121.50\"",                     ActionKind::expect_display,  "a display"},
    {"expect value selector_pointer 90",              ActionKind::expect_value,    "an element value"},
    {"expect key KEY_COM_RADIO_SET 8528",             ActionKind::expect_key,      "a key event"},
    {"expect key Becs KEY_SPOILERS_SET 0 within 60",  ActionKind::expect_key,      "a gauge's, lately"},
    {"expect variable SPOILERS_HANDLE_POS 16383",     ActionKind::expect_variable, "a variable"},
    {"expect memory 4 136.97",                        ActionKind::expect_memory,   "a memory"},
    {"memories 133.40 121.50 118.00 124.95",          ActionKind::memories,        "memories"},
    {"memories none",                                 ActionKind::memories,        "no memory file"},
    {"wait",                                          ActionKind::wait,            "wait"},
};

bool parse_lines(const std::string &text, Scenario &scenario) {
    std::istringstream input(text);
    std::string error;
    bool parsed = parse_scenario(input, "test.scenario", scenario, error);
    EXPECT_TRUE(parsed) << error;
    return parsed;
}

TEST(ActionTextTest, EveryActionWrittenBackReadsBackTheSame) {
    bool kind_seen[static_cast<size_t>(ActionKind::wait) + 1] = {};
    for (const ActionLine &entry : ACTION_LINES) {
        SCOPED_TRACE(entry.name);
        // The memories come before the radio is placed.
        const std::string before = entry.kind == ActionKind::memories
                                       ? "0 place Becs\n"
                                       : "0 place radio\n0 place Becs\n";
        Scenario scenario;
        if (!parse_lines(before + "250 " + entry.line + "\n", scenario)) continue;
        const Action &action = scenario.actions.back();
        EXPECT_EQ(action.kind, entry.kind);
        kind_seen[static_cast<size_t>(action.kind)] = true;
        std::string text;
        ASSERT_TRUE(scenario_action_text(action, text));
        EXPECT_EQ(text, entry.line);
        Scenario again;
        if (!parse_lines(before + "250 " + text + "\n", again)) continue;
        EXPECT_TRUE(same_action(again.actions.back(), action)) << text;
    }
    for (size_t kind = 0; kind < std::size(kind_seen); ++kind)
        EXPECT_TRUE(kind_seen[kind]) << "no line for action kind " << kind;
}

TEST(ActionTextTest, ANumberIsWrittenWithTheDigitsItNeedsToReadBackExactly) {
    static const double NUMBERS[] = {0.1, 1.0 / 3, 748.8, -0.0, 1e-7, 299.99999999999994};
    for (double number : NUMBERS) {
        SCOPED_TRACE(number);
        Action action;
        action.kind = ActionKind::set_variable;
        action.variable = AIRSPEED;
        action.number = number;
        std::string text;
        ASSERT_TRUE(scenario_action_text(action, text));
        Scenario again;
        if (!parse_lines("0 " + text + "\n", again)) continue;
        EXPECT_EQ(again.actions[0].number, number == 0 ? 0.0 : number) << text;
    }
}

TEST(ActionTextTest, ADisplayTextWithAQuoteCannotBeWritten) {
    Action action;
    action.kind = ActionKind::expect_display;
    action.text = "a \"quoted\" text";
    std::string text;
    EXPECT_FALSE(scenario_action_text(action, text));
    action.text = "two\nlines";
    EXPECT_FALSE(scenario_action_text(action, text));
}

}  // namespace
