// The scenario language: one row a verb in VERBS, each naming its record
// and its usage; each record's fields listed once, by type, in Fields<R>;
// one reader and one printer a type. Parsing, printing, --help and the
// lists of choices in the messages all come from these.
#include "bench/scenario/scenario_parser.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "bench/exact_number_text.h"
#include "bench/key_event_names.h"
#include "bench/nearest_name.h"
#include "bench/printable_text.h"
#include "bench/render_scale.h"
#include "bench/scenario/host_variables.h"
#include "bench/scenario/scenario_file.h"
#include "bench/scenario/scenario_words.h"
#include "radio/radio_limits.h"

namespace {

// ---------------------------------------------------------------- names

struct GaugeAlias {
    const char *alias;
    // What the record stores, whichever alias the line used, so that later comparisons need only
    // one spelling.
    const char *gauge;
};
// The full names are listed as their own aliases because actions are printed with the full name,
// and that line has to read back.
const GaugeAlias GAUGE_ALIASES[] = {
    {RADIO_GAUGE_NAME, RADIO_GAUGE_NAME},
    {"radio",          RADIO_GAUGE_NAME},
    {SLAT_GAUGE_NAME,  SLAT_GAUGE_NAME},
    {"slats",          SLAT_GAUGE_NAME},
};
// Written by hand, so a new row in GAUGE_ALIASES has to be added here too, and to the help text of
// `place`.
const char *const GAUGE_CHOICES = "a gauge (Com_AR3201 or radio, Becs or slats)";

// The comparison is exact, case included. A null result is an ordinary answer for OptionalGauge,
// which uses it to tell a gauge from an event name.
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
// Looked up only after variable_named has found nothing, so a word that is also a current variable
// name would never show its message from here.
const RetiredWord RETIRED_VARIABLE_WORDS[] = {
    {"g", "'g' names no variable: 325 is the spoiler handle, SPOILERS_HANDLE_POS (spoilers); "
          "the G force is G_FORCE (g_force, 351)"},
    {"weight", "'weight' names no variable: 351 is the G force, G_FORCE (g_force), 624 per g"},
};

// "AIRSPEED, airspeed or 61, ..." for the message.
std::string variable_choices(bool com_allowed) {
    std::string text;
    for (const HostVariable &entry : HOST_VARIABLES) {
        // Leaves the COM frequency out of the choices where the row would refuse it, so the
        // message never offers a word that fails.
        if (!com_allowed && entry.id == COM_FREQUENCY) continue;
        if (!text.empty()) text += "; ";
        text += std::string(entry.host_name) + ", " + entry.name + " or " + entry.number;
    }
    return "a variable (" + text + ")";
}

// The id is compared as text too, so 61 names AIRSPEED but 0x3D does not.
const HostVariable *variable_named(const std::string &word) {
    for (const HostVariable &entry : HOST_VARIABLES)
        if (word == entry.host_name || word == entry.name || word == entry.number) return &entry;
    return nullptr;
}

// Falls back to the digits of the id. That also keeps message building working for id 0, the
// default of a field whose reading has failed.
std::string variable_word(ID32 id) {
    const char *name = scenario_variable_name(id);
    return name ? name : std::to_string(id);
}

// Whether the text is a whole number, whatever its size.
bool is_whole_number_text(const std::string &text) {
    char *end = nullptr;
    // Only where the parse stops matters, not the value. A number too large for a long still runs
    // to the end of the text and counts as whole, which lets Pixel report it as out of range
    // instead of as no number. Base 0 takes 0x hex as well.
    std::strtol(text.c_str(), &end, 0);
    return !text.empty() && *end == '\0';
}

// ---------------------------------------------------------------- reading

// What the readers of one line share.
struct LineReader {
    // All three references belong to the caller, parse_line, and the reader lives for one line
    // only.
    Words &words;
    std::string &error;
    // Readers can only look: parse_scenario changes the set after a whole line has been read, so a
    // line never counts its own `place`.
    const std::set<std::string> &placed;  // the gauges on the panel so far

    bool radio_placed() const { return placed.count(RADIO_GAUGE_NAME) != 0; }

    // Describes the word that is next, so it suits readers that have only peeked. After a take()
    // it would name the wrong word.
    bool fail(const std::string &expected) {
        error = "expected " + expected + ", found " + words.found();
        return false;
    }
    bool take_long(const std::string &expected, long min, long max, long &value) {
        // Fetched before take() moves past the word, as the message below has to name this word
        // and not the one after it.
        std::string found = words.found();
        const Word *word = words.take();
        if (word && read_long(word->text, min, max, value)) return true;
        error = "expected " + expected + ", found " + found;
        return false;
    }
    bool take_double(const std::string &expected, double &value) {
        std::string found = words.found();
        const Word *word = words.take();
        if (word && read_double(word->text, value)) return true;
        error = "expected " + expected + ", found " + found;
        return false;
    }
};

// A number printed so that it reads back the same: whole ones plainly,
// others with the shortest exact digits.
bool print_number(double value, std::string &out) {
    out += " ";
    // Below 1e15 a double holds whole numbers exactly, and %.0f gives at most 15 digits and a
    // sign, well inside the buffer. Larger values, fractions, infinities and NaN fail the test and
    // take the other branch.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char text[40];
        // Negative zero compares equal to 0 and is replaced by it, so the text is "0" and not
        // "-0".
        std::snprintf(text, sizeof text, "%.0f", value == 0 ? 0.0 : value);
        out += text;
    } else {
        out += exact_number_text(value);
    }
    return true;
}

// A quoted text; false for one no line can hold.
bool print_quoted(const std::string &text, std::string &out) {
    // The text is written with no escapes, so a double quote inside would end it early and a line
    // end would split the line. The cast matters where char is signed: without it the bytes of
    // non-ASCII UTF-8 would be negative, fall below 0x20 and be refused.
    for (char c : text)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    out += " \"" + text + "\"";
    return true;
}

// ------------------------------------------------- the argument types
//
// Each type reads its words into a field and prints the field back as
// the words that read the same: `read` takes what it needs from the line
// (false with the message), `print` appends " WORDS" (false for a value
// no line can hold). A type that may be left out prints nothing for its
// default.

// A whole number in [min, max], decimal or 0x hex; `what` as a message
// names it, its range included.
struct WholeNumber {
    std::string what;
    // Both ends are included. They must also fit the type of the field, because read casts the
    // number to it with no further check.
    long min, max;
    template <class T>
    bool read(LineReader &r, T &value) const {
        long number = 0;
        if (!r.take_long(what, min, max, number)) return false;
        value = static_cast<T>(number);
        return true;
    }
    template <class T>
    bool print(const T &value, std::string &out) const {
        out += " " + std::to_string(value);
        return true;
    }
};

struct PixelRange {
    long min, max;
};
// Each range serves both the check and the message text, so the two cannot drift apart.
const PixelRange POINT_PX = {-10000, 10000};
const PixelRange DRAG_PX = {-1000, 1000};

std::string range_text(PixelRange range) {
    return " from " + std::to_string(range.min) + " to " + std::to_string(range.max);
}

// A whole number of pixels: `name` is "DX" or "the point's X". One out of
// range is refused with its range, a fraction as not whole; `expected`,
// when given, is what a word that is no number was expected to be.
struct Pixel {
    std::string name;
    PixelRange range;
    std::string expected = "";
    // Looks at the word before taking it, to choose the message. With the point's X, 20000 is a
    // whole number outside the range and is answered with "from -10000 to 10000". 12.5 reads as a
    // number but not a whole one and is told so. A word like abc passes both tests and fails in
    // take_long, with `expected` if it is given.
    bool read(LineReader &r, int &value) const {
        const Word *word = r.words.peek();
        double number = 0;
        long whole = 0;
        bool whole_text = word && is_whole_number_text(word->text);
        // Nothing has been taken yet at this point, so fail() still describes the word that was
        // refused.
        if (whole_text && !read_long(word->text, range.min, range.max, whole))
            return r.fail(name + " in pixels" + range_text(range));
        if (word && !whole_text && read_double(word->text, number))
            return r.fail("a whole number of pixels for " + name);
        if (!r.take_long(expected.empty() ? name + " in pixels" : expected, range.min, range.max,
                         whole))
            return false;
        value = static_cast<int>(whole);
        return true;
    }
    bool print(int value, std::string &out) const {
        out += " " + std::to_string(value);
        return true;
    }
};

// X Y on the face.
struct Point {
    std::string expected_x = "";  // what a word that is no number was expected to be
    bool read(LineReader &r, FacePoint &point) const {
        // Y is not read when X fails, so the message about X is the one that stays.
        return Pixel{"the point's X", POINT_PX, expected_x}.read(r, point.x) &&
               Pixel{"the point's Y", POINT_PX}.read(r, point.y);
    }
    bool print(const FacePoint &point, std::string &out) const {
        out += " " + std::to_string(point.x) + " " + std::to_string(point.y);
        return true;
    }
};

// [X Y]: a point, or the end of the line.
struct OptionalPoint {
    bool read(LineReader &r, std::optional<FacePoint> &at) const {
        // A line that ends here leaves `at` empty. Once there is any word, both coordinates are
        // required.
        if (r.words.done()) return true;
        FacePoint point;
        if (!Point{"the point's X in pixels, or the end of the line"}.read(r, point)) return false;
        // Assigned only after both numbers were read, so a half-read point never reaches the
        // record.
        at = point;
        return true;
    }
    bool print(const std::optional<FacePoint> &at, std::string &out) const {
        return !at || Point{}.print(*at, out);
    }
};

// CONTROL | X Y, for a press.
struct ControlOrPoint {
    bool read(LineReader &r, Press &press) const {
        const Word *word = r.words.peek();
        const std::string choices =
            "a control (" + radio_control_names() + ") or a point X Y";
        if (!word) return r.fail(choices);
        double number = 0;
        // Anything that looks like a number is treated as a point, including 12.5 or a value out
        // of range. Pixel then says what is wrong with the number, where the list of controls
        // would only mislead.
        if (is_whole_number_text(word->text) || read_double(word->text, number)) {
            FacePoint point;
            if (!Point{}.read(r, point)) return false;
            press.at = point;
            return true;
        }
        for (const char *control : RADIO_CONTROLS)
            if (word->text == control) {
                // The word is taken only on a match. When no control matches it is still next,
                // which the fail() after the loop relies on.
                r.words.take();
                press.control = control;
                return true;
            }
        return r.fail(choices);
    }
    bool print(const Press &press, std::string &out) const {
        // The reader fills either the point or the control. In a record built in code with both
        // set, the point wins and the control is not printed.
        if (press.at) return Point{}.print(*press.at, out);
        out += " " + press.control;
        return true;
    }
};

// A gauge by its name or alias, kept by its name.
struct Gauge {
    bool read(LineReader &r, std::string &gauge) const {
        const Word *word = r.words.take();
        const char *name = word ? gauge_of_alias(word->text) : nullptr;
        if (!name) {
            r.error = std::string("expected ") + GAUGE_CHOICES + ", found " + found_text(word);
            return false;
        }
        gauge = name;
        return true;
    }
    bool print(const std::string &gauge, std::string &out) const {
        out += " " + gauge;
        return true;
    }
};

// A gauge that lines before have placed, for `remove`.
struct PlacedGauge {
    bool read(LineReader &r, std::string &gauge) const {
        if (!Gauge{}.read(r, gauge)) return false;
        // Gauge has already turned the alias into the gauge's name, which is also what the set
        // holds. So `remove radio` matches an earlier `place Com_AR3201`.
        if (r.placed.count(gauge)) return true;
        r.error = "remove needs " + gauge + " on the panel: expected a 'place' line for it before it";
        return false;
    }
    bool print(const std::string &gauge, std::string &out) const { return Gauge{}.print(gauge, out); }
};

// [GAUGE], before a key event.
struct OptionalGauge {
    bool read(LineReader &r, std::string &gauge) const {
        const Word *word = r.words.peek();
        // Succeeds without taking anything when the next word is missing or is no gauge. In
        // `expect key KEY_COM_RADIO_SET 0x2150` the first word stays for KeyEvent and the gauge
        // stays empty, which stands for any sender.
        return !word || !gauge_of_alias(word->text) || Gauge{}.read(r, gauge);
    }
    bool print(const std::string &gauge, std::string &out) const {
        return gauge.empty() || Gauge{}.print(gauge, out);
    }
};

// A host variable by host name, short name or id; `com_allowed` whether
// the COM frequency is one.
struct Variable {
    // False for `ramp` and `expect variable`, which then refuse the COM frequency as if the word
    // were unknown.
    bool com_allowed;
    bool read(LineReader &r, ID32 &id) const {
        const Word *word = r.words.take();
        const HostVariable *entry = word ? variable_named(word->text) : nullptr;
        if (entry && (com_allowed || entry->id != COM_FREQUENCY)) {
            id = entry->id;
            return true;
        }
        // Reached when the word was not accepted. A retired word gets its own explanation in place
        // of the full list of variables.
        for (const RetiredWord &retired : RETIRED_VARIABLE_WORDS)
            if (word && word->text == retired.word) {
                r.error = retired.message;
                return false;
            }
        r.error = "expected " + variable_choices(com_allowed) + ", found " + found_text(word);
        return false;
    }
    bool print(ID32 id, std::string &out) const {
        out += " " + variable_word(id);
        return true;
    }
};

// The one variable a row is for, by any of its names (the row has seen it).
struct VariableIs {
    ID32 id;
    // The row's claim has already matched this word by its variable, so it is only stepped over
    // here and the id it names is dropped. Printing writes the name again from `id`.
    bool read(LineReader &r, std::monostate &) const {
        ID32 named = 0;
        return Variable{true}.read(r, named);
    }
    bool print(std::monostate, std::string &out) const { return Variable{true}.print(id, out); }
};

// A word that must be there as it is.
struct Keyword {
    const char *word;
    // Stores nothing: the word itself carries the meaning, and the std::monostate stands in for a
    // field so that the type fits the same walk as the others.
    bool read(LineReader &r, std::monostate &) const {
        const Word *taken = r.words.take();
        if (taken && taken->text == word) return true;
        r.error = std::string("expected '") + word + "', found " + found_text(taken);
        return false;
    }
    bool print(std::monostate, std::string &out) const {
        out += std::string(" ") + word;
        return true;
    }
};

// Any number, `what` as a message names it.
struct Number {
    std::string what;
    bool read(LineReader &r, double &value) const { return r.take_double(what, value); }
    bool print(double value, std::string &out) const { return print_number(value, out); }
};

// A COM frequency, 118.00, kept as its code; `what` as a message names it.
struct Frequency {
    std::string what;
    bool read(LineReader &r, uint32_t &code) const {
        std::string found = r.words.found();
        const Word *word = r.words.take();
        // The code leaves out the leading 1 and the point: 121.50 is kept as 0x2150.
        if (word && read_com_frequency(word->text, code)) return true;
        r.error = "expected " + what + ", found " + found;
        return false;
    }
    bool print(uint32_t code, std::string &out) const {
        out += std::string(" ") + frequency_code_text(code);
        return true;
    }
};

// F1 F2 F3 F4 | none: the memory file's four channels, or no file.
struct MemoryList {
    bool read(LineReader &r, std::vector<uint32_t> &codes) const {
        // Leaves `codes` empty, and print writes an empty list as `none`, so the two forms map
        // onto each other.
        if (!r.words.done() && r.words.peek()->text == "none") {
            r.words.take();
            return true;
        }
        // The list is all or nothing: a line that ends after two frequencies fails with a message
        // naming channel 3. `none` is offered only at channel 1, because it is not looked for once
        // a frequency has been read.
        for (int channel = 1; channel <= MEMORY_CHANNELS; ++channel) {
            uint32_t code = 0;
            if (!Frequency{"memory channel " + std::to_string(channel) + "'s frequency, " +
                           COM_FREQUENCY_RULE + (channel == 1 ? ", or none" : "")}
                     .read(r, code))
                return false;
            // Appends, so the vector has to start empty. It does, as read_record begins each line
            // with a new record.
            codes.push_back(code);
        }
        return true;
    }
    bool print(const std::vector<uint32_t> &codes, std::string &out) const {
        if (codes.empty()) out += " none";
        for (uint32_t code : codes) Frequency{""}.print(code, out);
        return true;
    }
};

// A key event by host name or number.
struct KeyEvent {
    bool read(LineReader &r, ID32 &id) const {
        const Word *word = r.words.take();
        if (word && key_event_id(word->text, id)) return true;
        r.error = std::string("expected a key event (a host name such as KEY_COM_RADIO_SET, "
                              "or a number), found ") +
                  found_text(word);
        return false;
    }
    bool print(ID32 id, std::string &out) const {
        out += " " + key_event_name(id);
        return true;
    }
};

// [within MS]
struct Within {
    bool read(LineReader &r, uint32_t &within_ms) const {
        // Leaves 0, which means no time limit. An explicit `within 0` is refused by the lower
        // bound of 1, so 0 in the record has only this one meaning.
        if (r.words.done()) return true;
        const Word *within = r.words.take();
        if (within->text != "within") {
            r.error = "expected 'within MS' or the end of the line, found " + found_text(within);
            return false;
        }
        return WholeNumber{"MS from 1 to " + std::to_string(MAX_SCENARIO_TIME_MS) + " after 'within'",
                           1, MAX_SCENARIO_TIME_MS}
            .read(r, within_ms);
    }
    bool print(uint32_t within_ms, std::string &out) const {
        if (within_ms) out += " within " + std::to_string(within_ms);
        return true;
    }
};

// A radio element with a callback, kept by its index in the chain.
struct Element {
    bool read(LineReader &r, size_t &element) const {
        const Word *word = r.words.take();
        // Starts at 1 because index 0 is the face, which a scenario cannot name here. With no word
        // left the loop does not run and control falls to the message.
        for (size_t i = 1; word && i < std::size(RADIO_ELEMENT_NAMES); ++i)
            if (word->text == RADIO_ELEMENT_NAMES[i].name) {
                element = i;
                return true;
            }
        // The names are written out by hand, so a change to RADIO_ELEMENT_NAMES has to be repeated
        // here and in the help of `expect value`.
        r.error = std::string("expected an element with a callback (outer_knob_icon, "
                              "inner_knob_icon, selector_knob_icon, selector_pointer, "
                              "power_indicator, frequency_display), found ") +
                  found_text(word);
        return false;
    }
    bool print(size_t element, std::string &out) const {
        // The index is not checked, so a record built in code must hold one inside the array.
        out += std::string(" ") + RADIO_ELEMENT_NAMES[element].name;
        return true;
    }
};

// A plain file name (no folder) with one of the endings.
struct OutputFile {
    // Used only in the message; the check goes by `endings`, so the two have to agree.
    const char *endings_text;
    std::vector<std::string> endings;
    bool read(LineReader &r, std::string &file) const {
        std::string found = r.words.found();
        const Word *word = r.words.take();
        bool fits = false;
        // Either kind of slash is refused on every platform, and a leading dot rules out names
        // such as ".." and a bare ".png". The endings are compared with case, so `a.png` fits and
        // `a.PNG` does not.
        if (word && word->text.find_first_of("/\\") == std::string::npos && word->text[0] != '.')
            for (const std::string &ending : endings)
                fits |= word->text.size() > ending.size() &&
                        word->text.compare(word->text.size() - ending.size(), ending.size(),
                                           ending) == 0;
        if (!fits) {
            r.error = std::string("expected a file name ending in ") + endings_text +
                      " (no folder), found " + found;
            return false;
        }
        file = word->text;
        return true;
    }
    bool print(const std::string &file, std::string &out) const {
        out += " " + file;
        return true;
    }
};

// [SCALE] before a caption: a word that is not quoted.
struct OptionalScale {
    bool read(LineReader &r, int &scale) const {
        const Word *next = r.words.peek();
        // A quoted word is left for the caption that follows. Any unquoted word here has to be a
        // scale, so a caption without its quotes is answered with the message about SCALE.
        if (!next || next->quoted) return true;
        return WholeNumber{"a SCALE from 1 to " + std::to_string(MAX_RENDER_SCALE), 1,
                           MAX_RENDER_SCALE}
            .read(r, scale);
    }
    bool print(int scale, std::string &out) const {
        // The default is left out. `snapshot a.png 1` therefore prints as `snapshot a.png`, which
        // reads back as an equal record.
        if (scale != 1) out += " " + std::to_string(scale);
        return true;
    }
};

// [STEPS]
struct OptionalSteps {
    bool read(LineReader &r, int &steps) const {
        // A line that ends here keeps the record's default of one step; otherwise the next word
        // has to be a number in range.
        return r.words.done() ||
               WholeNumber{"STEPS from 1 to " + std::to_string(MAX_DRAG_STEPS), 1, MAX_DRAG_STEPS}
                   .read(r, steps);
    }
    bool print(int steps, std::string &out) const {
        if (steps != 1) out += " " + std::to_string(steps);
        return true;
    }
};

// ["CAPTION"] at the end of the line: quoted, not empty.
struct Caption {
    bool read(LineReader &r, std::string &caption) const {
        if (r.words.done()) return true;
        std::string found = r.words.found();
        const Word *word = r.words.take();
        // An empty caption is refused because an empty string in the record means that there is
        // none, and print would drop it.
        if (word->quoted && !word->text.empty()) {
            caption = word->text;
            return true;
        }
        r.error = "expected a caption in double quotes or the end of the line, found " + found;
        return false;
    }
    bool print(const std::string &caption, std::string &out) const {
        return caption.empty() || print_quoted(caption, out);
    }
};

// The display's TEXT, "" for blank.
struct DisplayText {
    bool read(LineReader &r, std::string &text) const {
        // Takes the word quoted or not, but print always quotes it, which keeps spaces and the
        // blank display readable. Unlike a caption, an empty text is a real value here, so only a
        // missing word is an error.
        const Word *word = r.words.take();
        if (!word) return r.fail("the display TEXT (\"\" for blank)");
        text = word->text;
        return true;
    }
    bool print(const std::string &text, std::string &out) const { return print_quoted(text, out); }
};

std::string value_of(ID32 variable) { return std::string("the value of ") + variable_word(variable); }

// ------------------------------------------------- each record's fields
//
// Fields<R>::each(record, f) calls f(type, field) for each argument in
// line order; reading and printing both walk it, so what one writes the
// other reads. A type's message may name a field read before it.

template <class Record>
struct Fields;

template <>
struct Fields<SetClock> {
    // R is the record type, const when print_record walks it and changeable when read_record does.
    // F is ReadField or PrintField, taken by reference so that its `ok` is still there for the
    // caller after the walk.
    template <class R, class F>
    static void each(R &a, F &f) {
        f(WholeNumber{"a tick count from 0 to 0xFFFFFFFF", 0, 0xFFFFFFFFL}, a.tick_ms);
    }
};
template <>
struct Fields<Place> {
    template <class R, class F>
    static void each(R &a, F &f) { f(Gauge{}, a.gauge); }
};
template <>
struct Fields<Remove> {
    template <class R, class F>
    static void each(R &a, F &f) { f(PlacedGauge{}, a.gauge); }
};
template <>
struct Fields<Press> {
    // Passes the whole record and not one field, because the control and the point are two forms
    // of the same argument and only ControlOrPoint can tell which one the line uses.
    template <class R, class F>
    static void each(R &a, F &f) { f(ControlOrPoint{}, a); }
};
template <>
struct Fields<Drag> {
    template <class R, class F>
    static void each(R &a, F &f) {
        f(Pixel{"DX", DRAG_PX}, a.dx);
        f(Pixel{"DY", DRAG_PX}, a.dy);
        f(OptionalSteps{}, a.steps);
    }
};
template <>
struct Fields<Release> {
    template <class R, class F>
    static void each(R &a, F &f) { f(OptionalPoint{}, a.at); }
};
template <>
struct Fields<SetVariable> {
    template <class R, class F>
    static void each(R &a, F &f) {
        f(Variable{true}, a.variable);
        // Built after the variable has been read, so the message can name it. The text is built
        // even when that read failed, with id 0, but ReadField then makes no use of it. "(or
        // free)" is added for the spoiler handle alone, as a line with a wrong word after `set
        // spoilers` ends up in this row.
        f(Number{std::string("a number for ") + variable_word(a.variable) +
                 (a.variable == SPOILERS_HANDLE_POS ? " (or free)" : "")},
          a.value);
    }
};
template <>
struct Fields<LetGoHandle> {
    template <class R, class F>
    static void each(R &, F &f) {
        // There is nothing to keep, as the record's type says it all. The two words still have to
        // be walked, so that reading steps over them and printing writes them.
        std::monostate none;
        f(VariableIs{SPOILERS_HANDLE_POS}, none);
        f(Keyword{"free"}, none);
    }
};
template <>
struct Fields<SetCom> {
    template <class R, class F>
    static void each(R &a, F &f) {
        std::monostate none;
        // Reads past the variable's name; only the frequency after it goes into the record, as a
        // code and not as a double.
        f(VariableIs{COM_FREQUENCY}, none);
        f(Frequency{COM_FREQUENCY_RULE}, a.code);
    }
};
template <>
struct Fields<RampVariable> {
    template <class R, class F>
    static void each(R &a, F &f) {
        // COM is not accepted here: a ramp moves a double in a straight line, while the frequency
        // is kept as a code.
        f(Variable{false}, a.variable);
        f(Number{"the value " + variable_word(a.variable) + " moves to"}, a.value);
        // The lower bound of 1 means that no ramp read from a file has a duration of zero.
        f(WholeNumber{"the ramp's duration in ms (1 to " + std::to_string(MAX_SCENARIO_TIME_MS) + ")",
                      1, MAX_SCENARIO_TIME_MS},
          a.duration_ms);
    }
};
template <>
struct Fields<Snapshot> {
    template <class R, class F>
    static void each(R &a, F &f) {
        f(OutputFile{".png", {".png"}}, a.file);
        // Must come before the caption. It steps aside for a quoted word, while Caption would
        // refuse an unquoted scale.
        f(OptionalScale{}, a.scale);
        f(Caption{}, a.caption);
    }
};
template <>
struct Fields<Chart> {
    template <class R, class F>
    static void each(R &a, F &f) {
        f(OutputFile{".svg or .png", {".svg", ".png"}}, a.file);
        f(Caption{}, a.caption);
    }
};
template <>
struct Fields<ExpectDisplay> {
    template <class R, class F>
    static void each(R &a, F &f) { f(DisplayText{}, a.text); }
};
template <>
struct Fields<ExpectValue> {
    template <class R, class F>
    static void each(R &a, F &f) {
        f(Element{}, a.element);
        // Evaluated even when the element could not be read. The field is then still 0, a valid
        // index, so the lookup stays inside the array.
        f(Number{std::string("the value of ") + RADIO_ELEMENT_NAMES[a.element].name}, a.value);
    }
};
template <>
struct Fields<ExpectKey> {
    template <class R, class F>
    static void each(R &a, F &f) {
        // Has to come first, as it decides whether the next word is a gauge or already the event.
        f(OptionalGauge{}, a.gauge);
        f(KeyEvent{}, a.event);
        f(WholeNumber{"the event's value (decimal or 0x hex)", 0, 0xFFFFFFFFL}, a.value);
        f(Within{}, a.within_ms);
    }
};
template <>
struct Fields<ExpectVariable> {
    template <class R, class F>
    static void each(R &a, F &f) {
        f(Variable{false}, a.variable);
        f(Number{value_of(a.variable)}, a.value);
    }
};
template <>
struct Fields<ExpectMemory> {
    template <class R, class F>
    static void each(R &a, F &f) {
        f(WholeNumber{"a memory channel from 1 to 4", 1, MEMORY_CHANNELS}, a.channel);
        f(Frequency{"a COM frequency like 118.00"}, a.code);
    }
};
template <>
struct Fields<Memories> {
    template <class R, class F>
    static void each(R &a, F &f) { f(MemoryList{}, a.codes); }
};
template <>
struct Fields<Wait> {
    // With no fields to take words, anything written after `wait` is still there when parse_line
    // checks for the end of the line, and is refused.
    template <class R, class F>
    static void each(R &, F &) {}
};

struct ReadField {
    LineReader &r;
    // Stays false after the first failure. The remaining fields are still visited by `each` but
    // not read, so the first message is not overwritten.
    bool ok = true;
    template <class Type, class T>
    void operator()(const Type &type, T &field) {
        if (ok) ok = type.read(r, field);
    }
};

struct PrintField {
    std::string &out;
    bool ok = true;
    template <class Type, class T>
    void operator()(const Type &type, const T &field) {
        // After a failure the words printed before it remain in `out`, so callers have to look at
        // the result before using the text.
        if (ok) ok = type.print(field, out);
    }
};

template <class Record>
bool read_record(LineReader &r, ActionRecord &what) {
    // A new record gives each optional argument its default, which the readers leave alone when
    // the word is missing.
    Record record;
    ReadField read{r};
    Fields<Record>::each(record, read);
    // The caller's action gets the record only when every field was read.
    if (read.ok) what = record;
    return read.ok;
}

template <class Record>
bool print_record(const ActionRecord &what, std::string &out) {
    PrintField print{out};
    // std::get throws if the variant holds another record. Callers come through verb_of, which
    // picks the row by the variant's own index, so the types agree.
    Fields<Record>::each(std::get<Record>(what), print);
    return print.ok;
}

// ---------------------------------------------------------------- the verbs

enum class Needs {
    nothing,
    radio,         // a 'place radio' line before it
    // Goes by the panel as it stands at that line: after `remove radio` the line is accepted
    // again.
    radio_absent,  // before the radio is placed
};

// Rows that share a word: whether this one reads the line (its words after
// the verb's); the row without one takes what the others leave.
// The variable the next word names; 0 when it names none.
ID32 next_variable(const Words &words) {
    // Only peeks. The claims run while the row is still being chosen, and the chosen row has to
    // find all its words in place.
    const Word *word = words.peek();
    const HostVariable *variable = word ? variable_named(word->text) : nullptr;
    return variable ? variable->id : 0;
}
bool names_com(const Words &words) { return next_variable(words) == COM_FREQUENCY; }
bool lets_go_handle(const Words &words) {
    // peek(1) is the word after the variable. `set spoilers 5000` is thus not claimed here and
    // goes to the plain `set` row.
    const Word *next = words.peek(1);
    return next_variable(words) == SPOILERS_HANDLE_POS && next && next->text == "free";
}

struct Verb {
    const char *word;                // "drag"; "expect" for the expectations
    // Must be set in every row whose word is `expect`, as find_verb compares it there without a
    // null check.
    const char *what;                // the word after `expect`, or null
    // A row without a usage is left out of --help and the usage list, and its help is then never
    // read, so that may be null too.
    const char *usage;               // for --help and the docs; null: in the row before's
    const char *help;                // what it does, as --help wraps it
    Needs needs;
    CarriedBy carried_by;
    // Must equal the row's own position in VERBS, since verb_of uses the variant's index as the
    // row number.
    size_t record;                   // its alternative of ActionRecord
    bool (*claims)(const Words &);   // see above; null for most
    // Together with `print` this fixes the record type of the row; both are instances made for
    // that one record.
    bool (*read)(LineReader &, ActionRecord &);
    bool (*print)(const ActionRecord &, std::string &);
};

// The alternative of ActionRecord that is Record.
template <class Record, class Variant>
struct RecordIndex;
template <class Record, class... Records>
struct RecordIndex<Record, std::variant<Records...>> {
    // Counts the alternatives before the first match: Place is the second, so its value is 1. For
    // a type that is not in the variant the count runs to the number of alternatives, which no row
    // position equals, so the order check below fails to compile.
    static constexpr size_t value = [] {
        constexpr bool same[] = {std::is_same_v<Record, Records>...};
        size_t index = 0;
        while (index < sizeof...(Records) && !same[index]) ++index;
        return index;
    }();
};

template <class Record>
constexpr Verb verb(const char *word, const char *what, const char *usage, const char *help, Needs needs,
          CarriedBy carried_by, bool (*claims)(const Words &) = nullptr) {
    // The index, the reader and the printer all come from the one template argument, so a row
    // cannot mix two records.
    return {word,   what,   usage, help, needs, carried_by, RecordIndex<Record, ActionRecord>::value,
            claims, read_record<Record>, print_record<Record>};
}

constexpr CarriedBy SESSION = CarriedBy::session;
constexpr CarriedBy RUNNER = CarriedBy::runner;

// The order of the rows is bound to ActionRecord and is also the order of --help and of the
// choices in messages. A new verb needs its record in the variant, its Fields and a row here at
// the same position. Rows that share a word have to stay next to each other, as verb_words drops
// only neighbouring repeats.
constexpr Verb VERBS[] = {
    verb<SetClock>("clock", nullptr, "clock TICK",
        "the host clock shows TICK ms now (decimal or 0x hex)", Needs::nothing, SESSION),
    verb<Place>("place", nullptr, "place GAUGE",
        "places the gauge last in panel order, or sets it up again\n"
        "(service 0): Com_AR3201 or radio, Becs or slats", Needs::nothing, SESSION),
    verb<Remove>("remove", nullptr, "remove GAUGE",
        "takes the gauge off the panel (placing it again puts it\n"
        "last): every cycle updates the gauges in panel order", Needs::nothing, SESSION),
    verb<Press>("press", nullptr, "press CONTROL | press X Y",
        "presses the left button on a radio control (outer,\n"
        "inner, selector, store, power) or at a point", Needs::radio, SESSION),
    verb<Drag>("drag", nullptr, "drag DX DY [STEPS]",
        "STEPS drag events (default 1), each DX, DY pixels on", Needs::radio, SESSION),
    verb<Release>("release", nullptr, "release [X Y]",
        "releases the button where the pointer is, or at X Y", Needs::radio, SESSION),
    verb<SetVariable>("set", nullptr, "set VARIABLE VALUE",
        "sets a host variable, by host name, short name or id:\n"
        "AIRSPEED (airspeed, 61) in knots; FLAPS_HANDLE_POS\n"
        "(flaps, 328); G_FORCE (g_force, 351), 624 per g;\n"
        "COM_FREQUENCY (com, 23) as 118.00; SPOILERS_HANDLE_POS\n"
        "(spoilers, 325) holds the spoiler handle at VALUE, which\n"
        "KEY_SPOILERS_SET otherwise moves (0..16383 as sent)", Needs::nothing, SESSION),
    verb<LetGoHandle>("set", nullptr, "set spoilers free",
        "lets KEY_SPOILERS_SET move the handle again (the loop\n"
        "closed, as at the start)", Needs::nothing, SESSION, lets_go_handle),
    verb<SetCom>("set", nullptr, nullptr, nullptr, Needs::nothing, SESSION, names_com),
    verb<RampVariable>("ramp", nullptr, "ramp VARIABLE VALUE MS",
        "moves a variable (not com) in a straight line from its\n"
        "value now to VALUE over MS ms, set on every cycle", Needs::nothing, SESSION),
    verb<Snapshot>("snapshot", nullptr, "snapshot FILE.png [SCALE] [\"CAPTION\"]",
        "draws the radio face into the output folder; the\n"
        "caption says what it shows in the list of results", Needs::radio, RUNNER),
    verb<Chart>("chart", nullptr, "chart FILE.svg|FILE.png [\"CAPTION\"]",
        "draws the slat sweep chart into the output folder,\n"
        "after the scenario, on a freshly loaded module", Needs::nothing, RUNNER),
    verb<ExpectDisplay>("expect", "display", "expect display TEXT",
        "the display shows TEXT (\"\" for blank)", Needs::radio, RUNNER),
    verb<ExpectValue>("expect", "value", "expect value ELEMENT N",
        "the radio element's callback returned N: outer_knob_icon,\n"
        "inner_knob_icon, selector_knob_icon, selector_pointer,\n"
        "power_indicator, frequency_display", Needs::radio, RUNNER),
    verb<ExpectKey>("expect", "key", "expect key [GAUGE] EVENT V [within MS]",
        "the last EVENT (host name or number) sent, by GAUGE if\n"
        "given, carried V (and was sent at most MS ms ago)", Needs::nothing, RUNNER),
    verb<ExpectVariable>("expect", "variable", "expect variable VARIABLE V",
        "the host's variable holds V now (not com), e.g. the\n"
        "spoiler handle as the last cycle left it", Needs::nothing, RUNNER),
    verb<ExpectMemory>("expect", "memory", "expect memory CHANNEL FREQ",
        "the memory file holds FREQ (as 118.00) for memory channel\n"
        "CHANNEL (1 to 4): a store that was not kept fails it", Needs::nothing, RUNNER),
    verb<Memories>("memories", nullptr, "memories F1 F2 F3 F4 | memories none",
        "before the radio is placed: the memory file holds\n"
        "F1 to F4 (as 118.00) for channels 1 to 4, or is removed\n"
        "(the radio keeps its built-in memories)", Needs::radio_absent, SESSION),
    verb<Wait>("wait", nullptr, "wait",
        "only lets the update cycles run up to its time", Needs::nothing, CarriedBy::neither),
};
// With the order check below this makes every variant index a valid row: the count leaves none
// without a row, and the order puts each at its own index.
static_assert(std::size(VERBS) == std::variant_size_v<ActionRecord>,
              "one row for every record");

constexpr bool verbs_in_record_order() {
    for (size_t i = 0; i < std::size(VERBS); ++i)
        if (VERBS[i].record != i) return false;
    return true;
}
static_assert(verbs_in_record_order(), "the rows in the order of ActionRecord's records");

const Verb &verb_of(const ActionRecord &what) { return VERBS[what.index()]; }

// "clock, place, ..." or with the last joined by "or": each word once, in
// table order; `expect`'s words when `after_expect`.
std::vector<std::string> verb_words(bool after_expect) {
    std::vector<std::string> words;
    for (const Verb &verb : VERBS) {
        const char *word = after_expect ? verb.what : verb.word;
        if (!word || (after_expect && std::string(verb.word) != "expect")) continue;
        // Compares with the last word only, which is enough while equal words are neighbours: the
        // three `set` rows give one entry and the five `expect` rows another.
        if (words.empty() || words.back() != word) words.push_back(word);
    }
    return words;
}

// `last` stands before the final word only. With " or " the expectations become "display, value,
// key, variable or memory"; a single word gets no separator.
std::string joined(const std::vector<std::string> &words, const char *last) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? last : ", ") + words[i];
    return text;
}

// ", did you mean 'place'?" for a word a slip away from one, else empty.
std::string did_you_mean(const Word *word, const std::vector<std::string> &words) {
    // No word, or none close enough, gives an empty name and so no hint.
    std::string meant = word ? nearest_name(word->text, words) : "";
    return meant.empty() ? "" : " (did you mean '" + meant + "'?)";
}

// The row that reads the line whose verb is `word`, the words after it
// left in `words`; null with the message when there is none.
const Verb *find_verb(const Word *word, Words &words, std::string &error) {
    const bool expect = word && word->text == "expect";
    // For `expect` the second word is part of choosing the row, so it is taken here and the words
    // left start at the arguments. For other verbs nothing more is taken.
    const Word *what = expect ? words.take() : nullptr;
    const Verb *fallback = nullptr;
    for (const Verb &verb : VERBS) {
        if (!word || word->text != verb.word) continue;
        if (expect && !(what && what->text == verb.what)) continue;
        // The first row without a claim is only remembered, while a row that claims the line wins
        // at once, wherever it stands. `set spoilers free` passes SetVariable, which becomes the
        // fallback, and returns the LetGoHandle row. `set airspeed 120` is claimed by neither of
        // the others and ends with the fallback.
        if (!verb.claims) fallback = fallback ? fallback : &verb;
        else if (verb.claims(words)) return &verb;
    }
    if (fallback) return fallback;
    // Getting here means that no row has the word. After `expect` the hint is about the second
    // word, since the first one was right.
    if (expect) {
        const std::vector<std::string> choices = verb_words(true);
        error = "expected what to expect (" + joined(choices, " or ") + "), found " +
                found_text(what) + did_you_mean(what, choices);
    } else {
        const std::vector<std::string> choices = verb_words(false);
        error = "expected an action (" + joined(choices, ", ") + ") after the time, found " +
                found_text(word) + did_you_mean(word, choices);
    }
    return nullptr;
}

// Runs before the arguments are read, so a line that lacks the radio says so, even when its
// arguments are wrong as well.
bool check_needs(const Verb &verb, const LineReader &r) {
    if (verb.needs == Needs::radio && !r.radio_placed()) {
        r.error = std::string(verb.word) + " needs the radio: expected a 'place radio' line before it";
        return false;
    }
    if (verb.needs == Needs::radio_absent && r.radio_placed()) {
        r.error = std::string(verb.word) +
                  " sets the memory file the radio reads when it is placed: expected it before "
                  "the 'place radio' line, but the radio is placed already";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- lines

// The time at the start of a line: N, or +N after the previous line's.
bool parse_time(const std::string &text, uint32_t previous_ms, uint32_t &time_ms,
                std::string &error) {
    bool relative = !text.empty() && text[0] == '+';
    std::string digits = relative ? text.substr(1) : text;
    // read_long alone would be too generous, as it takes hex for other arguments. Only decimal
    // digits pass, so 0x10, -5 and ++5 are refused as times.
    bool all_digits = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
    long value = 0;
    if (!all_digits || !read_long(digits, 0, MAX_SCENARIO_TIME_MS, value)) {
        error = "expected a time in ms (0 to " + std::to_string(MAX_SCENARIO_TIME_MS) +
                ", or +N after the previous line), found '" + text + "'";
        return false;
    }
    // Added in 64 bits so that the sum cannot wrap before it is compared with the limit. After a
    // line at 1200, +500 gives 1700 while a plain 500 stays 500 and is refused below as too early.
    uint64_t time = static_cast<uint64_t>(value) + (relative ? previous_ms : 0);
    if (time > MAX_SCENARIO_TIME_MS) {
        error = "expected a time up to " + std::to_string(MAX_SCENARIO_TIME_MS) + " ms, found '" +
                text + "' (" + std::to_string(time) + " ms)";
        return false;
    }
    // Equal times pass, so several actions can share one time, in file order. A relative time can
    // never fail here.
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
    // A line without words is no error. The caller skips it, and neither the time nor the panel
    // changes.
    empty = split.empty();
    if (empty) return true;
    Words words(std::move(split));
    // take() cannot be null here because the line has at least one word. The verb after it can be
    // missing, and find_verb handles that.
    if (!parse_time(words.take()->text, previous_ms, action.time_ms, error)) return false;
    const Verb *verb = find_verb(words.take(), words, error);
    if (!verb) return false;
    LineReader reader{words, error, placed};
    // The argument reader does not run when the needs are not met, so `error` keeps the message of
    // the check that failed first.
    if (!check_needs(*verb, reader) || !verb->read(reader, action.what)) return false;
    // The field readers stop when they have what they need, so surplus words only show up here.
    if (!words.done()) {
        error = std::string("expected the end of the line after '") + verb->word +
                "' and its arguments, found " + words.found();
        return false;
    }
    return true;
}

// The output file a line writes, or null.
const std::string *output_file(const Action &action) {
    // The pointer leads into the action itself and is good only while that action lives unchanged.
    if (const Snapshot *snapshot = action.as<Snapshot>()) return &snapshot->file;
    if (const Chart *chart = action.as<Chart>()) return &chart->file;
    return nullptr;
}

}  // namespace

const char *scenario_variable_name(ID32 id) {
    // Null for an id that is not in the table; variable_word then prints the number.
    const HostVariable *variable = host_variable(id);
    return variable ? variable->host_name : nullptr;
}

CarriedBy carried_by(const ActionRecord &what) { return verb_of(what).carried_by; }

std::vector<std::string> scenario_usages() {
    std::vector<std::string> usages;
    for (const Verb &verb : VERBS)
        if (verb.usage) usages.push_back(verb.usage);
    return usages;
}

std::string scenario_actions_help() {
    const size_t HELP_COLUMN = 29;
    std::string text;
    for (const Verb &verb : VERBS) {
        if (!verb.usage) continue;
        std::string row = std::string("  ") + verb.usage;
        // Pads a short usage to the help column: "  clock TICK" is 12 characters and gets 17
        // spaces. One that reaches the column, such as the usage of `snapshot`, is followed by a
        // line break and its help starts on the next line.
        row += row.size() < HELP_COLUMN ? std::string(HELP_COLUMN - row.size(), ' ')
                                        : "\n" + std::string(HELP_COLUMN, ' ');
        std::istringstream lines(verb.help);
        std::string line;
        // The first help line follows the usage or its padding, so only the later ones need the
        // indent.
        for (bool first = true; std::getline(lines, line); first = false)
            row += (first ? "" : std::string(HELP_COLUMN, ' ')) + line + "\n";
        text += row;
    }
    return text;
}

bool parse_scenario(std::istream &input, const std::string &file, Scenario &scenario,
                    std::string &error) {
    scenario.file = file;
    // The caller's scenario may be used again, so old actions go first. After a failure it holds
    // the actions from before the refused line, so the result has to be checked.
    scenario.actions.clear();
    uint32_t previous_ms = 0;
    std::set<std::string> placed;
    // Snapshots and charts share this map, so a chart cannot write a picture that a snapshot has
    // already written under the same name.
    std::map<std::string, int> written;  // each output file's name and the line that writes it
    std::string line;
    for (int number = 1; std::getline(input, line); ++number) {
        Action action;
        action.line = number;
        bool empty = false;
        std::string reason;
        if (!parse_line(line, previous_ms, placed, action, empty, reason)) {
            // The message can repeat words from the file and the file's name as they came, so it
            // passes through printable_text as a whole.
            error = printable_text(file + ":" + std::to_string(number) + ": " + reason);
            return false;
        }
        if (empty) continue;
        if (const std::string *name = output_file(action)) {
            // emplace does not replace an entry: for a repeated name `first` is false and
            // `earlier` still leads to the line that wrote it first.
            auto [earlier, first] = written.emplace(*name, number);
            if (!first) {
                error = printable_text(file + ":" + std::to_string(number) +
                                       ": expected a file name no line before writes, found '" +
                                       *name + "' (line " + std::to_string(earlier->second) +
                                       " writes it)");
                return false;
            }
        }
        // Blank lines never get here, so +N counts from the last line that held an action.
        previous_ms = action.time_ms;
        // Done after the line has been accepted, so it counts for the lines that follow. Placing a
        // gauge twice leaves one entry, and a single `remove` then takes it off.
        if (const Place *place = action.as<Place>()) placed.insert(place->gauge);
        if (const Remove *remove = action.as<Remove>()) placed.erase(remove->gauge);
        scenario.actions.push_back(action);
    }
    // A file with only blank lines is refused too, with no line number as no single line is at
    // fault.
    if (scenario.actions.empty()) {
        error = printable_text(file) +
                ": expected at least one action line (TIME ACTION ...), found none";
        return false;
    }
    return true;
}

bool scenario_action_text(const Action &action, std::string &text) {
    const Verb &verb = verb_of(action.what);
    // Gives the verb and its arguments without the time, which the caller has to write in front.
    // When print fails, `text` keeps the part written so far.
    text = verb.word;
    if (verb.what) text += std::string(" ") + verb.what;
    return verb.print(action.what, text);
}

bool parse_scenario_file(const std::string &path, Scenario &scenario, std::string &error) {
    std::string text;
    if (!read_scenario_text(path, text, error)) {
        // The reader's messages hold the path as it was given, so they get the same treatment as
        // those of parse_scenario.
        error = printable_text(error);
        return false;
    }
    std::istringstream input(text);
    // The path goes in as the file name, so errors from the reader and the parser both start with
    // it.
    return parse_scenario(input, path, scenario, error);
}
