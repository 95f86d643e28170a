// A scenario: the lines of a scenario file as actions, each at a time in
// milliseconds of scenario time, in file order. The runner
// (scenario_runner.h) plays them; the parser (scenario_parser.h) reads them.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "host/gauges.h"

enum class ActionKind {
    set_clock,       // word: the tick count the host clock shows now
    place,           // name: gauge name
    remove,          // name: gauge name
    press,           // name: control, or at_point with x, y
    drag,            // dx, dy per drag event, steps events
    release,         // at_point with x, y, or where the pointer is
    set_variable,    // variable, number
    let_go_handle,   // the spoiler handle follows KEY_SPOILERS_SET again
    ramp,            // variable, number: the value to reach in duration_ms
    set_com,         // word: frequency code
    snapshot,        // name: PNG file name in the output folder; scale;
                     // text: what the picture shows, or empty
    chart,           // name: SVG or PNG file name in the output folder;
                     // text: what the chart shows, or empty
    expect_display,  // text
    expect_value,    // element: index in the radio's chain; name; number
    expect_key,      // name: gauge or empty for any; key_id; word: value;
                     // duration_ms: sent at most that long ago, 0 any time
    expect_variable, // variable, name: its host name; number
    expect_memory,   // element: the memory channel 1..4; word: frequency
                     // code; name: the frequency as written
    memories,        // memories: the memory file's four codes, channel 1
                     // first, or empty for no file
    wait,            //
};

struct Action {
    int line = 0;
    uint32_t time_ms = 0;
    ActionKind kind = ActionKind::wait;
    std::string name;
    std::string text;
    bool at_point = false;
    int x = 0, y = 0;
    int dx = 0, dy = 0, steps = 1;
    int scale = 1;
    size_t element = 0;
    ID32 variable = 0;
    ID32 key_id = 0;
    uint32_t word = 0;
    uint32_t duration_ms = 0;
    double number = 0.0;
    std::vector<uint32_t> memories;
};

// An action of `kind` at `time_ms`, its other fields at their defaults.
inline Action action_at(ActionKind kind, uint64_t time_ms) {
    Action action;
    action.kind = kind;
    action.time_ms = static_cast<uint32_t>(time_ms);
    return action;
}

// The same action, wherever its line is.
inline bool same_action(const Action &a, const Action &b) {
    return a.time_ms == b.time_ms && a.kind == b.kind && a.name == b.name && a.text == b.text &&
           a.at_point == b.at_point && a.x == b.x && a.y == b.y && a.dx == b.dx &&
           a.dy == b.dy && a.steps == b.steps && a.scale == b.scale && a.element == b.element &&
           a.variable == b.variable && a.key_id == b.key_id && a.word == b.word &&
           a.duration_ms == b.duration_ms && a.number == b.number &&
           a.memories == b.memories;
}

struct Scenario {
    std::string file;  // as given, for messages
    std::vector<Action> actions;
};

// The radio's elements by name, in chain order (index 0 is the face).
struct RadioElementName {
    const char *name;
    UINT32 kind;  // ELEMENT_TYPE_*: the runner checks the chain against it
};
extern const RadioElementName RADIO_ELEMENT_NAMES[7];
// The two elements a recording's expectations read, by their index above:
// "selector_pointer" and "power_indicator".
inline constexpr size_t SELECTOR_POINTER_ELEMENT = 5;
inline constexpr size_t POWER_INDICATOR_ELEMENT = 6;
