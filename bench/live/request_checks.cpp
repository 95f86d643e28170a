/*
 * Turns the body of a post into typed values, or into a reason in words for refusing it.
 * parse_form comes first: it splits and decodes the body into fields, which the check for that
 * kind of request then takes. Those checks call has_exactly before they read a field, since
 * fields.at throws on a missing name, and leave numbers to check_number. A refused request gives
 * false with the reason set, and the outputs may be partly filled by then.
 */
#include "bench/live/request_checks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

namespace {

// Longest number text accepted.
constexpr size_t MAX_NUMBER_CHARS = 24;

bool decode_component(const std::string &text, std::string &decoded) {
    decoded.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%') {
            // Two hex digits: from_chars takes no sign for an unsigned byte.
            unsigned char byte = 0;
            // The second digit sits at i + 2, which must be below the size: "%41" has size 3 and
            // passes at i = 0, "%4" has size 2 and is refused.
            if (i + 2 >= text.size()) return false;
            const char *digits = text.data() + i + 1;
            if (std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) return false;
            decoded += static_cast<char>(byte);
            i += 2;
        } else {
            decoded += c;
        }
    }
    return true;
}

// The fields must be exactly `names`.
bool has_exactly(const FormFields &fields, std::initializer_list<const char *> names,
                 std::string &reason) {
    // Strangers are looked for first, so a form with both a wrong and a missing field is told of
    // the wrong one. With no names given, any field is refused, which check_no_fields relies on.
    for (const auto &field : fields) {
        if (std::none_of(names.begin(), names.end(), [&](const char *name) { return field.first == name; })) {
            reason = "unexpected field '" + field.first + "'";
            return false;
        }
    }
    for (const char *name : names) {
        if (!fields.count(name)) {
            reason = std::string("missing field '") + name + "'";
            return false;
        }
    }
    return true;
}

// The whole text as one number of the kind, read by std::from_chars: an
// optional leading minus and digits (for a decimal, one optional point),
// no sign, space, exponent or hexadecimal; a decimal must be finite.
bool parse_number(const std::string &text, int &value) {
    const char *end = text.data() + text.size();
    // On overflow from_chars can also stop at the end, leaving value as it was, and its error is
    // not looked at here; the limit of six characters, at most 999999, keeps an int from
    // overflowing. Empty text needs its own test, because reading nothing also stops at the end.
    return text.size() <= 6 && std::from_chars(text.data(), end, value).ptr == end && !text.empty();
}

bool parse_number(const std::string &text, double &value) {
    const char *end = text.data() + text.size();
    auto read = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // The fixed format stops at the e of "1e5", so ptr falls short of end. It still reads "inf"
    // and "nan", which isfinite turns away.
    return !text.empty() && text.size() <= MAX_NUMBER_CHARS && read.ec == std::errc() &&
           read.ptr == end && std::isfinite(value);
}

// The field `name` as a number from `min` to `max`; else the reason, that
// it is not one or, with `outside`, where it is.
template <typename Number>
bool check_number(const FormFields &fields, const char *name, Number min, Number max,
                  const std::string &outside, Number &value, std::string &reason) {
    const char *kind = std::is_integral_v<Number> ? " is not a whole number" : " is not a decimal number";
    if (!parse_number(fields.at(name), value)) {
        reason = name + std::string(kind);
        return false;
    }
    // Both ends of the range are allowed. A NaN would get past both comparisons, so parse_number
    // has to refuse it beforehand.
    if (value < min || value > max) {
        reason = name + std::string(" is ") + outside;
        return false;
    }
    return true;
}

}  // namespace

bool parse_form(const std::string &body, FormFields &fields, std::string &reason) {
    fields.clear();
    if (body.empty()) return true;
    size_t start = 0;
    // After a trailing & start equals the size and the loop runs once more: "a=1&" gives an empty
    // second pair, refused as malformed. After the last pair start is one past the size, which
    // ends the loop.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        size_t equals = pair.find('=');
        std::string name, value;
        // The pair is split before decoding, so an escaped & or = stays part of its text:
        // "note=a%26b" gives "a&b". The first = divides; a name is required, a value may be empty.
        if (equals == std::string::npos || equals == 0 ||
            !decode_component(pair.substr(0, equals), name) ||
            !decode_component(pair.substr(equals + 1), value)) {
            reason = "malformed form field '" + pair + "'";
            return false;
        }
        // Names are compared as decoded, so "a=1&%61=2" gives a twice.
        if (!fields.emplace(name, value).second) {
            reason = "field '" + name + "' given twice";
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool check_mouse_request(const FormFields &fields, int face_width, int face_height,
                         MouseRequest &mouse, std::string &reason) {
    if (!has_exactly(fields, {"action", "x", "y"}, reason)) return false;
    const std::string &name = fields.at("action");
    const std::pair<const char *, MouseKind> kinds[] = {
        {"press", MouseKind::press}, {"drag", MouseKind::drag}, {"release", MouseKind::release}};
    bool known = false;
    for (const auto &[word, kind] : kinds)
        if (name == word) {
            mouse.kind = kind;
            known = true;
        }
    if (!known) {
        reason = "unknown mouse action '" + name + "'";
        return false;
    }
    // Pixels count from 0: a face 200 wide takes x from 0 to 199.
    return check_number(fields, "x", 0, face_width - 1, "off the face", mouse.x, reason) &&
           check_number(fields, "y", 0, face_height - 1, "off the face", mouse.y, reason);
}

bool check_variable_request(const FormFields &fields, SetVariable &set, std::string &reason) {
    if (!has_exactly(fields, {"name", "value"}, reason)) return false;
    const std::string &name = fields.at("name");
    const HostVariable *variable = nullptr;
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i)
        if (name == PANEL_VARIABLES[i].name) variable = &PANEL_VARIABLES[i];
    if (!variable) {
        reason = "unknown variable '" + name + "'";
        return false;
    }
    set.variable = variable->id;
    // The range is tested on the number as posted, before at_page_precision is applied.
    if (!check_number(fields, "value", variable->min, variable->max,
                      "outside " + std::string(variable->name) + "'s range", set.value, reason))
        return false;
    set.value = at_page_precision(set.value);  // as the page shows it, digits the page's sum added gone
    return true;
}

bool check_ramp_request(const FormFields &fields, double &kt_per_second, std::string &reason) {
    return has_exactly(fields, {"rate"}, reason) &&
           check_number(fields, "rate", -MAX_RAMP_KT_PER_SECOND, MAX_RAMP_KT_PER_SECOND,
                        "outside -50 to 50 kt per second", kt_per_second, reason);
}

bool check_same_origin(const std::string &origin, const std::string &host, std::string &reason) {
    // An empty origin passes. Any other must match as a whole, scheme and port included, so an
    // https origin is refused.
    if (origin.empty() || origin == "http://" + host) return true;
    reason = "posts come only from the page this server serves";
    return false;
}

bool check_no_fields(const FormFields &fields, std::string &reason) {
    return has_exactly(fields, {}, reason);
}

bool check_mark_request(const FormFields &fields, std::string &note, std::string &reason) {
    note.clear();
    // A mark needs no note, so an empty form is accepted here, before has_exactly would ask for
    // the field.
    if (fields.empty()) return true;
    if (!has_exactly(fields, {"note"}, reason)) return false;
    note = fields.at("note");
    size_t characters = 0;
    // Continuation bytes are 10xxxxxx and are not counted: é, the bytes C3 A9, adds 1 for C3 and 0
    // for A9.
    for (unsigned char c : note) characters += (c & 0xC0) != 0x80;  // UTF-8 lead bytes
    if (characters <= MARK_NOTE_CHARS) return true;
    reason = "note is longer than " + std::to_string(MARK_NOTE_CHARS) + " characters";
    return false;
}
