// A scenario: the lines of a scenario file as actions, each at a time in
// milliseconds of scenario time, in file order. An action is one record a
// verb, each holding only what its line says; the parser
// (scenario_parser.h) reads and writes them by the verb table, the session
// (panel_session.h) carries out the ones that drive the panel, and the
// runner (scenario_runner.h) the expectations and pictures.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/gauges.h"

// A point on the radio's face, in its pixels.
struct FacePoint {
    int x = 0, y = 0;
    bool operator==(const FacePoint &) const = default;
};

// clock TICK: the host clock shows TICK ms now.
struct SetClock {
    uint32_t tick_ms = 0;
    bool operator==(const SetClock &) const = default;
};
// place GAUGE: placed last in panel order, or set up again.
struct Place {
    std::string gauge;  // the module's name: Com_AR3201, Becs
    bool operator==(const Place &) const = default;
};
// remove GAUGE
struct Remove {
    std::string gauge;
    bool operator==(const Remove &) const = default;
};
// press CONTROL | press X Y
struct Press {
    std::string control;          // outer, inner, selector, store, power; empty at a point
    std::optional<FacePoint> at;  // the point, when not a control
    bool operator==(const Press &) const = default;
};
// drag DX DY [STEPS]: STEPS drag events, each DX, DY pixels on.
struct Drag {
    int dx = 0, dy = 0;
    int steps = 1;
    bool operator==(const Drag &) const = default;
};
// release [X Y]: where the pointer is, or at the point.
struct Release {
    std::optional<FacePoint> at;
    bool operator==(const Release &) const = default;
};
// set VARIABLE VALUE
struct SetVariable {
    ID32 variable = 0;
    double value = 0;
    bool operator==(const SetVariable &) const = default;
};
// set spoilers free: KEY_SPOILERS_SET moves the handle again.
struct LetGoHandle {
    bool operator==(const LetGoHandle &) const = default;
};
// set com FREQ
struct SetCom {
    uint32_t code = 0;  // the frequency code: 0x2150 is 121.50
    bool operator==(const SetCom &) const = default;
};
// ramp VARIABLE VALUE MS: in a straight line to VALUE over MS.
struct RampVariable {
    ID32 variable = 0;
    double value = 0;
    uint32_t duration_ms = 1;
    bool operator==(const RampVariable &) const = default;
};
// snapshot FILE.png [SCALE] ["CAPTION"]
struct Snapshot {
    std::string file;     // in the output folder
    int scale = 1;
    std::string caption;  // what the picture shows, or empty
    bool operator==(const Snapshot &) const = default;
};
// chart FILE.svg|FILE.png ["CAPTION"]
struct Chart {
    std::string file;
    std::string caption;
    bool operator==(const Chart &) const = default;
};
// expect display TEXT
struct ExpectDisplay {
    std::string text;
    bool operator==(const ExpectDisplay &) const = default;
};
// expect value ELEMENT N
struct ExpectValue {
    size_t element = 0;  // index in the radio's chain (RADIO_ELEMENT_NAMES)
    double value = 0;
    bool operator==(const ExpectValue &) const = default;
};
// expect key [GAUGE] EVENT V [within MS]
struct ExpectKey {
    std::string gauge;       // the sender, or empty for any
    ID32 event = 0;
    uint32_t value = 0;
    uint32_t within_ms = 0;  // sent at most that long ago; 0: any time
    bool operator==(const ExpectKey &) const = default;
};
// expect variable VARIABLE V
struct ExpectVariable {
    ID32 variable = 0;
    double value = 0;
    bool operator==(const ExpectVariable &) const = default;
};
// expect memory CHANNEL FREQ
struct ExpectMemory {
    int channel = 1;  // 1..4
    uint32_t code = 0;
    bool operator==(const ExpectMemory &) const = default;
};
// memories F1 F2 F3 F4 | memories none: the memory file before the radio
// is placed.
struct Memories {
    std::vector<uint32_t> codes;  // channels 1 to 4's; empty: no file
    bool operator==(const Memories &) const = default;
};
// wait: only lets the update cycles run up to its time.
struct Wait {
    bool operator==(const Wait &) const = default;
};

// One record a verb; the verb table (scenario_parser.cpp) has a row for
// each alternative, in this order.
using ActionRecord =
    std::variant<SetClock, Place, Remove, Press, Drag, Release, SetVariable, LetGoHandle, SetCom,
                 RampVariable, Snapshot, Chart, ExpectDisplay, ExpectValue, ExpectKey,
                 ExpectVariable, ExpectMemory, Memories, Wait>;

struct Action {
    int line = 0;  // in its file, for messages; 0 for none
    uint32_t time_ms = 0;
    ActionRecord what;

    template <class Record>
    const Record *as() const {
        return std::get_if<Record>(&what);
    }
    template <class Record>
    bool is() const {
        return std::holds_alternative<Record>(what);
    }
};

// An action at `time_ms`, on no line.
inline Action action_at(uint64_t time_ms, ActionRecord what) {
    return Action{0, static_cast<uint32_t>(time_ms), std::move(what)};
}

// The same action, wherever its line is.
inline bool same_action(const Action &a, const Action &b) {
    return a.time_ms == b.time_ms && a.what == b.what;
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

// The radio's controls a press names, in the order of its area table.
extern const char *const RADIO_CONTROLS[5];
// "outer, inner, selector, store, power", for messages.
std::string radio_control_names();

// The module's gauge names.
inline constexpr const char *RADIO_GAUGE_NAME = "Com_AR3201";
inline constexpr const char *SLAT_GAUGE_NAME = "Becs";
