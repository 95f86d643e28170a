// Checks of what the live page posts, made before anything reaches the
// host: pure functions from a request body to the scenario action it asks
// for, or to a short reason that the server sends back with a 4xx status.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "bench/scenario/host_variables.h"
#include "bench/scenario/scenario.h"

// A mark's note: at most this many characters (below).
inline constexpr size_t MARK_NOTE_CHARS = 80;

// Bodies longer than this are refused before they are read as fields. The
// longest a page posts is a mark's note of MARK_NOTE_CHARS characters of
// four UTF-8 bytes each, every byte %-escaped: "note=" and 960 bytes.
inline constexpr size_t MAX_BODY_BYTES = 1024;
static_assert(MAX_BODY_BYTES >= sizeof "note=" - 1 + MARK_NOTE_CHARS * 4 * 3);

using FormFields = std::map<std::string, std::string>;

// Reads an application/x-www-form-urlencoded body. Refuses a field without
// a name or `=`, a bad %-escape and a field given twice.
bool parse_form(const std::string &body, FormFields &fields, std::string &reason);

// A press, drag or release at the point: for a drag, the point the
// pointer moves to, which the panel makes a step from where it is.
enum class MouseKind { press, drag, release };
struct MouseRequest {
    MouseKind kind;
    int x, y;
};

// Fields `action` (press, drag or release), `x` and `y` (whole pixels on a
// face of `face_width` x `face_height`), and nothing else.
bool check_mouse_request(const FormFields &fields, int face_width, int face_height,
                         MouseRequest &mouse, std::string &reason);

// Fields `name` (one of PANEL_VARIABLES) and `value` (a finite decimal
// number within the variable's range), and nothing else: a `set`.
bool check_variable_request(const FormFields &fields, SetVariable &set, std::string &reason);

// The airspeed ramp, in knots per second (negative: slowing).
inline constexpr double MAX_RAMP_KT_PER_SECOND = 50;

// Field `rate`, a decimal number from -50 to 50, and nothing else.
bool check_ramp_request(const FormFields &fields, double &kt_per_second, std::string &reason);

// A post from another site's page: a browser names the page's origin, which
// must then be this server's own, "http://" and the Host header. A request
// without an Origin header (not from a browser page) passes.
bool check_same_origin(const std::string &origin, const std::string &host, std::string &reason);

// A mark's optional field `note`: at most MARK_NOTE_CHARS characters of
// any text; nothing else.
bool check_mark_request(const FormFields &fields, std::string &note, std::string &reason);

// An empty body: requests that carry no fields.
bool check_no_fields(const FormFields &fields, std::string &reason);
