#include "bench/scenario/scenario_parser.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "bench/bench_panel.h"
#include "bench/face_renderer.h"
#include "bench/scenario/host_variables.h"
#include "bench/key_event_names.h"
#include "bench/exact_number_text.h"
#include "bench/printable_text.h"
#include "bench/radio_controls.h"
#include "bench/scenario/scenario_file.h"
#include "bench/scenario/scenario_words.h"

namespace {

struct PixelRange {
    long min, max;
};

struct GaugeAlias {
    const char *alias;
    const char *gauge;
};
const GaugeAlias GAUGE_ALIASES[] = {
    {RADIO_GAUGE_NAME, RADIO_GAUGE_NAME},
    {"radio",          RADIO_GAUGE_NAME},
    {SLAT_GAUGE_NAME,  SLAT_GAUGE_NAME},
    {"slats",          SLAT_GAUGE_NAME},
};
const char *const GAUGE_CHOICES = "a gauge (Com_AR3201 or radio, Becs or slats)";

// Whether the text is a whole number, whatever its size.
bool is_whole_number_text(const std::string &text) {
    char *end = nullptr;
    std::strtol(text.c_str(), &end, 0);
    return !text.empty() && *end == '\0';
}

const PixelRange POINT_PX = {-10000, 10000};
const PixelRange DRAG_PX = {-1000, 1000};

std::string range_text(PixelRange range) {
    return " from " + std::to_string(range.min) + " to " + std::to_string(range.max);
}

const char *gauge_of_alias(const std::string &alias) {
    for (const GaugeAlias &entry : GAUGE_ALIASES)
        if (alias == entry.alias) return entry.gauge;
    return nullptr;
}

// Words older scenarios used, with where their meaning went.
struct RetiredWord {
    const char *word;
    const char *message;
};
const RetiredWord RETIRED_VARIABLE_WORDS[] = {
    {"g", "'g' names no variable: 325 is the spoiler handle, SPOILERS_HANDLE_POS (spoilers); "
          "the G force is G_FORCE (g_force, 351)"},
    {"weight", "'weight' names no variable: 351 is the G force, G_FORCE (g_force), 624 per g"},
};

// "AIRSPEED, airspeed or 61, ..." for the message.
std::string variable_choices(bool com_allowed) {
    std::string text;
    for (const HostVariable &entry : HOST_VARIABLES) {
        if (!com_allowed && entry.id == COM_FREQUENCY) continue;
        if (!text.empty()) text += "; ";
        text += std::string(entry.host_name) + ", " + entry.name + " or " + entry.number;
    }
    return "a variable (" + text + ")";
}

}  // namespace

const char *scenario_variable_name(ID32 id) {
    const HostVariable *variable = host_variable(id);
    return variable ? variable->host_name : nullptr;
}

namespace {

// What one action's parser knows while it reads its arguments.
struct LineReader {
    Words &words;
    Action &action;
    std::string &error;
    const std::set<std::string> &placed;  // the gauges on the panel so far

    bool radio_placed() const { return placed.count(RADIO_GAUGE_NAME) != 0; }

    bool fail(const std::string &expected) {
        error = "expected " + expected + ", found " + words.found();
        return false;
    }
    bool take_long(const std::string &expected, long min, long max, long &value) {
        std::string found = words.found();
        const Word *word = words.take();
        if (word && read_long(word->text, min, max, value)) return true;
        error = "expected " + expected + ", found " + found;
        return false;
    }
    // A number whose range `what` does not name: one out of range is
    // refused as `ranged` with its range.
    bool take_in_range(const std::string &what, const std::string &ranged, PixelRange range,
                       long &value) {
        const Word *word = words.peek();
        if (word && is_whole_number_text(word->text) &&
            !read_long(word->text, range.min, range.max, value))
            return fail(ranged + range_text(range));
        return take_long(what, range.min, range.max, value);
    }
    bool take_in_range(const std::string &what, PixelRange range, long &value) {
        return take_in_range(what, what, range, value);
    }
    bool take_double(const std::string &expected, double &value) {
        std::string found = words.found();
        const Word *word = words.take();
        if (word && read_double(word->text, value)) return true;
        error = "expected " + expected + ", found " + found;
        return false;
    }
    bool need_radio(const char *what) {
        if (radio_placed()) return true;
        error = std::string(what) + " needs the radio: expected a 'place radio' line before it";
        return false;
    }
    // A plain file name (no folder) with one of the endings.
    bool take_output_name(const char *endings_text, const std::vector<std::string> &endings) {
        std::string found = words.found();
        const Word *word = words.take();
        bool fits = false;
        if (word && word->text.find_first_of("/\\") == std::string::npos && word->text[0] != '.')
            for (const std::string &ending : endings)
                fits |= word->text.size() > ending.size() &&
                        word->text.compare(word->text.size() - ending.size(), ending.size(),
                                           ending) == 0;
        if (!fits) {
            error = std::string("expected a file name ending in ") + endings_text +
                    " (no folder), found " + found;
            return false;
        }
        action.name = word->text;
        return true;
    }
    // An optional quoted caption at the end of the line.
    bool take_caption() {
        if (words.done()) return true;
        std::string found = words.found();
        const Word *word = words.take();
        if (word->quoted && !word->text.empty()) {
            action.text = word->text;
            return true;
        }
        error = "expected a caption in double quotes or the end of the line, found " + found;
        return false;
    }
};

bool parse_clock(LineReader &r) {
    long tick = 0;
    if (!r.take_long("a tick count from 0 to 0xFFFFFFFF", 0, 0xFFFFFFFFL, tick)) return false;
    r.action.word = static_cast<uint32_t>(tick);
    return true;
}

bool parse_place(LineReader &r) {
    const Word *word = r.words.take();
    const char *gauge = word ? gauge_of_alias(word->text) : nullptr;
    if (!gauge) {
        r.error = std::string("expected ") + GAUGE_CHOICES + ", found " +
                  found_text(word);
        return false;
    }
    r.action.name = gauge;
    return true;
}

bool parse_remove(LineReader &r) {
    if (!parse_place(r)) return false;
    if (r.placed.count(r.action.name)) return true;
    r.error = "remove needs " + r.action.name + " on the panel: expected a 'place' line for it "
              "before it";
    return false;
}

bool parse_press(LineReader &r) {
    if (!r.need_radio("press")) return false;
    const Word *word = r.words.take();
    if (!word) return r.fail(std::string("a control (") + RADIO_CONTROL_NAMES + ") or a point X Y");
    long x = 0, y = 0;
    if (read_long(word->text, POINT_PX.min, POINT_PX.max, x)) {
        if (!r.take_in_range("the point's Y in pixels", POINT_PX, y)) return false;
        r.action.at_point = true;
        r.action.x = static_cast<int>(x);
        r.action.y = static_cast<int>(y);
        return true;
    }
    if (is_whole_number_text(word->text)) {
        r.error = "expected the point's X in pixels" + range_text(POINT_PX) + ", found '" +
                  word->text + "'";
        return false;
    }
    static const char *const CONTROLS[] = {"outer", "inner", "selector", "store", "power"};
    for (const char *control : CONTROLS)
        if (word->text == control) {
            r.action.name = control;
            return true;
        }
    r.error = std::string("expected a control (") + RADIO_CONTROL_NAMES +
              ") or a point X Y, found '" + word->text + "'";
    return false;
}

bool parse_drag(LineReader &r) {
    if (!r.need_radio("drag")) return false;
    long dx = 0, dy = 0, steps = 1;
    if (!r.take_in_range("DX in pixels", DRAG_PX, dx)) return false;
    if (!r.take_in_range("DY in pixels", DRAG_PX, dy)) return false;
    if (!r.words.done() &&
        !r.take_long("STEPS from 1 to " + std::to_string(MAX_DRAG_STEPS), 1, MAX_DRAG_STEPS, steps))
        return false;
    r.action.dx = static_cast<int>(dx);
    r.action.dy = static_cast<int>(dy);
    r.action.steps = static_cast<int>(steps);
    return true;
}

// Where the button comes up, when not where the pointer is.
bool parse_release(LineReader &r) {
    if (!r.need_radio("release")) return false;
    if (r.words.done()) return true;
    long x = 0, y = 0;
    if (!r.take_in_range("the point's X in pixels, or the end of the line",
                         "the point's X in pixels", POINT_PX, x) ||
        !r.take_in_range("the point's Y in pixels", POINT_PX, y))
        return false;
    r.action.at_point = true;
    r.action.x = static_cast<int>(x);
    r.action.y = static_cast<int>(y);
    return true;
}
bool parse_wait(LineReader &) { return true; }

const HostVariable *take_variable(LineReader &r, bool com_allowed) {
    const Word *word = r.words.take();
    for (const HostVariable &entry : HOST_VARIABLES)
        if (word &&
            (word->text == entry.host_name || word->text == entry.name ||
             word->text == entry.number) &&
            (com_allowed || entry.id != COM_FREQUENCY))
            return &entry;
    for (const RetiredWord &retired : RETIRED_VARIABLE_WORDS)
        if (word && word->text == retired.word) {
            r.error = retired.message;
            return nullptr;
        }
    r.error = "expected " + variable_choices(com_allowed) + ", found " + found_text(word);
    return nullptr;
}

bool parse_ramp(LineReader &r) {
    const HostVariable *variable = take_variable(r, false);
    if (!variable) return false;
    r.action.variable = variable->id;
    if (!r.take_double(std::string("the value ") + variable->host_name + " moves to",
                       r.action.number))
        return false;
    long duration = 0;
    if (!r.take_long("the ramp's duration in ms (1 to " + std::to_string(MAX_SCENARIO_TIME_MS) + ")",
                     1, MAX_SCENARIO_TIME_MS, duration))
        return false;
    r.action.duration_ms = static_cast<uint32_t>(duration);
    return true;
}

bool parse_set(LineReader &r) {
    const HostVariable *variable = take_variable(r, true);
    if (!variable) return false;
    if (variable->id == COM_FREQUENCY) {
        std::string found = r.words.found();
        const Word *value = r.words.take();
        if (!value || !read_com_frequency(value->text, r.action.word)) {
            r.error = std::string("expected ") + COM_FREQUENCY_RULE + ", found " + found;
            return false;
        }
        r.action.kind = ActionKind::set_com;
        return true;
    }
    r.action.variable = variable->id;
    if (variable->id == SPOILERS_HANDLE_POS && !r.words.done() && r.words.peek()->text == "free") {
        r.words.take();
        r.action.kind = ActionKind::let_go_handle;
        return true;
    }
    return r.take_double(std::string("a number for ") + variable->host_name +
                             (variable->id == SPOILERS_HANDLE_POS ? " (or free)" : ""),
                         r.action.number);
}

bool parse_expect_variable(LineReader &r) {
    const HostVariable *variable = take_variable(r, false);
    if (!variable) return false;
    r.action.variable = variable->id;
    r.action.name = variable->host_name;
    return r.take_double(std::string("the value of ") + variable->host_name, r.action.number);
}

bool parse_snapshot(LineReader &r) {
    if (!r.need_radio("snapshot")) return false;
    if (!r.take_output_name(".png", {".png"})) return false;
    long scale = 1;
    const std::string scale_expected = "a SCALE from 1 to " + std::to_string(MAX_RENDER_SCALE);
    const Word *next = r.words.peek();
    if (next && !next->quoted && !r.take_long(scale_expected, 1, MAX_RENDER_SCALE, scale))
        return false;
    r.action.scale = static_cast<int>(scale);
    return r.take_caption();
}

bool parse_chart(LineReader &r) {
    return r.take_output_name(".svg or .png", {".svg", ".png"}) && r.take_caption();
}

bool parse_expect_display(LineReader &r) {
    const Word *word = r.words.take();
    if (!word) return r.fail("the display TEXT (\"\" for blank)");
    r.action.text = word->text;
    return true;
}

bool parse_expect_value(LineReader &r) {
    const Word *word = r.words.take();
    bool known = false;
    for (size_t i = 1; word && i < std::size(RADIO_ELEMENT_NAMES); ++i)
        if (word->text == RADIO_ELEMENT_NAMES[i].name) {
            r.action.element = i;
            known = true;
        }
    if (!known) {
        r.error = std::string("expected an element with a callback (outer_knob_icon, "
                              "inner_knob_icon, selector_knob_icon, selector_pointer, "
                              "power_indicator, frequency_display), found ") +
                  found_text(word);
        return false;
    }
    r.action.name = word->text;
    return r.take_double("the value of " + r.action.name, r.action.number);
}

bool parse_expect_memory(LineReader &r) {
    long channel = 0;
    if (!r.take_long("a memory channel from 1 to 4", 1, 4, channel)) return false;
    r.action.element = static_cast<size_t>(channel);
    const Word *value = r.words.take();
    if (!value || !read_com_frequency(value->text, r.action.word)) {
        r.error = "expected a COM frequency like 118.00, found " + found_text(value);
        return false;
    }
    r.action.name = value->text;
    return true;
}

bool parse_expect_key(LineReader &r) {
    const Word *word = r.words.take();
    if (word && gauge_of_alias(word->text)) {
        r.action.name = gauge_of_alias(word->text);
        word = r.words.take();
    }
    if (!word || !key_event_id(word->text, r.action.key_id)) {
        r.error = std::string("expected a key event (a host name such as KEY_COM_RADIO_SET, "
                              "or a number), found ") +
                  found_text(word);
        return false;
    }
    long value = 0;
    if (!r.take_long("the event's value (decimal or 0x hex)", 0, 0xFFFFFFFFL, value)) return false;
    r.action.word = static_cast<uint32_t>(value);
    if (r.words.done()) return true;
    const Word *within = r.words.take();
    long duration = 0;
    if (within->text != "within") {
        r.error = "expected 'within MS' or the end of the line, found " + found_text(within);
        return false;
    }
    if (!r.take_long("MS from 1 to " + std::to_string(MAX_SCENARIO_TIME_MS) + " after 'within'", 1,
                     MAX_SCENARIO_TIME_MS, duration))
        return false;
    r.action.duration_ms = static_cast<uint32_t>(duration);
    return true;
}

// The memory file the radio reads when it is placed: four frequencies,
// channel 1 first, or none for no file.
bool parse_memories(LineReader &r) {
    if (r.radio_placed()) {
        r.error = "memories sets the memory file the radio reads when it is placed: expected it "
                  "before the 'place radio' line, but the radio is placed already";
        return false;
    }
    if (!r.words.done() && r.words.peek()->text == "none") {
        r.words.take();
        return true;
    }
    for (int channel = 1; channel <= 4; ++channel) {
        std::string found = r.words.found();
        const Word *value = r.words.take();
        uint32_t code = 0;
        if (!value || !read_com_frequency(value->text, code)) {
            r.error = "expected memory channel " + std::to_string(channel) + "'s frequency, " +
                      COM_FREQUENCY_RULE + (channel == 1 ? ", or none" : "") + ", found " + found;
            return false;
        }
        r.action.memories.push_back(code);
    }
    return true;
}

bool parse_expect(LineReader &r) {
    struct Form {
        const char *word;
        ActionKind kind;
        bool (*parse)(LineReader &);
    };
    static const Form FORMS[] = {
        {"display",  ActionKind::expect_display,  parse_expect_display},
        {"value",    ActionKind::expect_value,    parse_expect_value},
        {"key",      ActionKind::expect_key,      parse_expect_key},
        {"variable", ActionKind::expect_variable, parse_expect_variable},
        {"memory",   ActionKind::expect_memory,   parse_expect_memory},
    };
    const Word *word = r.words.take();
    for (const Form &form : FORMS)
        if (word && word->text == form.word) {
            r.action.kind = form.kind;
            bool on_radio = form.kind == ActionKind::expect_display ||
                            form.kind == ActionKind::expect_value;
            if (on_radio && !r.need_radio("expect")) return false;
            return form.parse(r);
        }
    r.error = std::string("expected what to expect (display, value, key, variable or memory), found ") +
              found_text(word);
    return false;
}

// How each action is written, so that parsing the line gives back the
// same action. False for a text no scenario line can hold.
bool print_number(double value, std::string &out) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char text[40];
        std::snprintf(text, sizeof text, "%.0f", value == 0 ? 0.0 : value);
        out += text;
    } else {
        out += exact_number_text(value);
    }
    return true;
}

bool print_quoted(const std::string &text, std::string &out) {
    for (char c : text)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    out += "\"" + text + "\"";
    return true;
}

std::string variable_word(ID32 id) {
    const char *name = scenario_variable_name(id);
    return name ? name : std::to_string(id);
}

bool print_clock(const Action &a, std::string &out) {
    out += " " + std::to_string(a.word);
    return true;
}
bool print_gauge(const Action &a, std::string &out) {
    out += " " + a.name;
    return true;
}
bool print_point(const Action &a, std::string &out) {
    out += " " + std::to_string(a.x) + " " + std::to_string(a.y);
    return true;
}
bool print_press(const Action &a, std::string &out) {
    if (a.at_point) return print_point(a, out);
    out += " " + a.name;
    return true;
}
bool print_drag(const Action &a, std::string &out) {
    out += " " + std::to_string(a.dx) + " " + std::to_string(a.dy);
    if (a.steps != 1) out += " " + std::to_string(a.steps);
    return true;
}
bool print_release(const Action &a, std::string &out) {
    return !a.at_point || print_point(a, out);
}
bool print_set(const Action &a, std::string &out) {
    out += " " + variable_word(a.variable) + " ";
    return print_number(a.number, out);
}
bool print_let_go(const Action &, std::string &out) {
    out += " SPOILERS_HANDLE_POS free";
    return true;
}
bool print_set_com(const Action &a, std::string &out) {
    out += std::string(" COM_FREQUENCY ") + frequency_code_text(a.word);
    return true;
}
bool print_ramp(const Action &a, std::string &out) {
    out += " " + variable_word(a.variable) + " ";
    print_number(a.number, out);
    out += " " + std::to_string(a.duration_ms);
    return true;
}
bool print_caption(const Action &a, std::string &out) {
    if (a.text.empty()) return true;
    out += " ";
    return print_quoted(a.text, out);
}
bool print_snapshot(const Action &a, std::string &out) {
    out += " " + a.name;
    if (a.scale != 1) out += " " + std::to_string(a.scale);
    return print_caption(a, out);
}
bool print_chart(const Action &a, std::string &out) {
    out += " " + a.name;
    return print_caption(a, out);
}
bool print_expect_display(const Action &a, std::string &out) {
    out += " display ";
    return print_quoted(a.text, out);
}
bool print_expect_value(const Action &a, std::string &out) {
    out += std::string(" value ") + RADIO_ELEMENT_NAMES[a.element].name + " ";
    return print_number(a.number, out);
}
bool print_expect_key(const Action &a, std::string &out) {
    out += " key " + (a.name.empty() ? "" : a.name + " ") + key_event_name(a.key_id) + " " +
           std::to_string(a.word);
    if (a.duration_ms) out += " within " + std::to_string(a.duration_ms);
    return true;
}
bool print_expect_variable(const Action &a, std::string &out) {
    out += " variable " + variable_word(a.variable) + " ";
    return print_number(a.number, out);
}
bool print_expect_memory(const Action &a, std::string &out) {
    out += " memory " + std::to_string(a.element) + " " + frequency_code_text(a.word);
    return true;
}
bool print_memories(const Action &a, std::string &out) {
    if (a.memories.empty()) out += " none";
    for (uint32_t code : a.memories) out += std::string(" ") + frequency_code_text(code);
    return true;
}
bool print_nothing(const Action &, std::string &) { return true; }

// One row per action kind: its word, how it is read and how it is written.
// A word that several kinds share is read by its first row, whose parser
// picks the kind.
struct ActionSyntax {
    const char *word;
    ActionKind kind;
    bool (*parse)(LineReader &);
    bool (*print)(const Action &, std::string &);
};

const ActionSyntax ACTION_SYNTAX[] = {
    // word      kind                          parse          print
    {"clock",    ActionKind::set_clock,        parse_clock,    print_clock},
    {"place",    ActionKind::place,            parse_place,    print_gauge},
    {"remove",   ActionKind::remove,           parse_remove,   print_gauge},
    {"press",    ActionKind::press,            parse_press,    print_press},
    {"drag",     ActionKind::drag,             parse_drag,     print_drag},
    {"release",  ActionKind::release,          parse_release,  print_release},
    {"set",      ActionKind::set_variable,     parse_set,      print_set},
    {"set",      ActionKind::let_go_handle,    parse_set,      print_let_go},
    {"set",      ActionKind::set_com,          parse_set,      print_set_com},
    {"ramp",     ActionKind::ramp,             parse_ramp,     print_ramp},
    {"snapshot", ActionKind::snapshot,         parse_snapshot, print_snapshot},
    {"chart",    ActionKind::chart,            parse_chart,    print_chart},
    {"expect",   ActionKind::expect_display,   parse_expect,   print_expect_display},
    {"expect",   ActionKind::expect_value,     parse_expect,   print_expect_value},
    {"expect",   ActionKind::expect_key,       parse_expect,   print_expect_key},
    {"expect",   ActionKind::expect_variable,  parse_expect,   print_expect_variable},
    {"expect",   ActionKind::expect_memory,    parse_expect,   print_expect_memory},
    {"memories", ActionKind::memories,         parse_memories, print_memories},
    {"wait",     ActionKind::wait,             parse_wait,     print_nothing},
};
static_assert(std::size(ACTION_SYNTAX) == static_cast<size_t>(ActionKind::wait) + 1,
              "one row for every action kind");
const char *const ACTION_CHOICES =
    "an action (clock, place, remove, press, drag, release, set, ramp, snapshot, chart, "
    "expect, memories, wait)";

// The time at the start of a line: N, or +N after the previous line's.
bool parse_time(const std::string &text, uint32_t previous_ms, uint32_t &time_ms,
                std::string &error) {
    bool relative = !text.empty() && text[0] == '+';
    std::string digits = relative ? text.substr(1) : text;
    bool all_digits = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
    long value = 0;
    if (!all_digits || !read_long(digits, 0, MAX_SCENARIO_TIME_MS, value)) {
        error = "expected a time in ms (0 to " + std::to_string(MAX_SCENARIO_TIME_MS) +
                ", or +N after the previous line), found '" + text + "'";
        return false;
    }
    uint64_t time = static_cast<uint64_t>(value) + (relative ? previous_ms : 0);
    if (time > MAX_SCENARIO_TIME_MS) {
        error = "expected a time up to " + std::to_string(MAX_SCENARIO_TIME_MS) + " ms, found '" +
                text + "' (" + std::to_string(time) + " ms)";
        return false;
    }
    if (time < previous_ms) {
        error = "expected a time not before the previous line's " + std::to_string(previous_ms) +
                " ms, found '" + text + "'";
        return false;
    }
    time_ms = static_cast<uint32_t>(time);
    return true;
}

bool parse_line(const std::string &line, uint32_t previous_ms,
                const std::set<std::string> &placed, Action &action, bool &empty,
                std::string &error) {
    std::vector<Word> split;
    if (!split_words(line, split, error)) return false;
    empty = split.empty();
    if (empty) return true;
    Words words(std::move(split));
    if (!parse_time(words.take()->text, previous_ms, action.time_ms, error)) return false;
    const Word *word = words.take();
    const ActionSyntax *syntax = nullptr;
    for (const ActionSyntax &entry : ACTION_SYNTAX)
        if (word && !syntax && word->text == entry.word) syntax = &entry;
    if (!syntax) {
        error = std::string("expected ") + ACTION_CHOICES + " after the time, found " +
                found_text(word);
        return false;
    }
    action.kind = syntax->kind;
    LineReader reader{words, action, error, placed};
    if (!syntax->parse(reader)) return false;
    if (!words.done()) {
        error = std::string("expected the end of the line after '") + syntax->word +
                "' and its arguments, found " + words.found();
        return false;
    }
    return true;
}

}  // namespace

bool parse_scenario(std::istream &input, const std::string &file, Scenario &scenario,
                    std::string &error) {
    scenario.file = file;
    scenario.actions.clear();
    uint32_t previous_ms = 0;
    std::set<std::string> placed;
    std::map<std::string, int> written;  // each output file's name and the line that writes it
    std::string line;
    for (int number = 1; std::getline(input, line); ++number) {
        Action action;
        action.line = number;
        bool empty = false;
        std::string reason;
        if (!parse_line(line, previous_ms, placed, action, empty, reason)) {
            error = printable_text(file + ":" + std::to_string(number) + ": " + reason);
            return false;
        }
        if (empty) continue;
        if (action.kind == ActionKind::snapshot || action.kind == ActionKind::chart) {
            auto [earlier, first] = written.emplace(action.name, number);
            if (!first) {
                error = printable_text(file + ":" + std::to_string(number) +
                                       ": expected a file name no line before writes, found '" +
                                       action.name + "' (line " +
                                       std::to_string(earlier->second) + " writes it)");
                return false;
            }
        }
        previous_ms = action.time_ms;
        if (action.kind == ActionKind::place) placed.insert(action.name);
        if (action.kind == ActionKind::remove) placed.erase(action.name);
        scenario.actions.push_back(action);
    }
    if (scenario.actions.empty()) {
        error = printable_text(file) +
                ": expected at least one action line (TIME ACTION ...), found none";
        return false;
    }
    return true;
}

bool scenario_action_text(const Action &action, std::string &text) {
    for (const ActionSyntax &entry : ACTION_SYNTAX)
        if (entry.kind == action.kind) {
            text = entry.word;
            return entry.print(action, text);
        }
    return false;
}

bool parse_scenario_file(const std::string &path, Scenario &scenario, std::string &error) {
    std::string text;
    if (!read_scenario_text(path, text, error)) {
        error = printable_text(error);
        return false;
    }
    std::istringstream input(text);
    return parse_scenario(input, path, scenario, error);
}
