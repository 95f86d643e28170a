// The checks of what the page posts: tables of good and bad bodies.
#include "bench/live/request_checks.h"

#include <gtest/gtest.h>

namespace {

// Both the width and the height given to the check, so a point's x and y run from 0 to 174.
constexpr int FACE_PX = 175;

// One body and what parse_form should make of it. A refused row is held to its reason alone, and
// its `fields` are not compared.
struct FormCase {
    const char *body;
    bool accepted;
    FormFields fields;    // when accepted
    const char *reason;   // part of the reason when refused
    const char *name;
};

// An empty body is a form with no fields, yet an empty piece after a trailing ampersand is
// malformed. A name must not be empty, though a value may be. Both %20 and + become a space, and
// an escape needs exactly two hex digits: %-1 is refused although a number parser that takes signs
// would read it.
const FormCase FORM_CASES[] = {
    {"", true, {}, "", "empty body"},
    {"action=press&x=57&y=27", true, {{"action", "press"}, {"x", "57"}, {"y", "27"}}, "", "three fields"},
    {"name=a%20b+c", true, {{"name", "a b c"}}, "", "escapes and plus"},
    {"value=", true, {{"value", ""}}, "", "empty value"},
    {"x=1&x=2", false, {}, "given twice", "repeated field"},
    {"x", false, {}, "malformed", "no equals sign"},
    {"=5", false, {}, "malformed", "no name"},
    {"x=1&", false, {}, "malformed", "trailing ampersand"},
    {"x=%4", false, {}, "malformed", "short escape"},
    {"x=%zz", false, {}, "malformed", "escape not hexadecimal"},
    {"x=%-1", false, {}, "malformed", "escape with a sign"},
};

TEST(ParseForm, ReadsFieldsAndRefusesMalformedBodies) {
    for (const FormCase &c : FORM_CASES) {
        SCOPED_TRACE(c.name);
        FormFields fields;
        std::string reason;
        EXPECT_EQ(parse_form(c.body, fields, reason), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(fields, c.fields);
        } else {
            // Only a part of the reason is looked for, so its other words may change without
            // touching the table.
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
}

// One set of fields, already parsed, and the request it should give. The kind and the point mean
// something only in accepted rows; refused ones fill them with zeros.
struct MouseCase {
    FormFields fields;
    bool accepted;
    MouseKind kind;  // when accepted
    int x, y;
    const char *reason;  // part of the reason when refused
    const char *name;
};

// The wording tells two refusals apart. Text that cannot be read as an int, such as 12.5, 0x10, a
// leading space or 99999999999, is not a whole number; -1 and 175 can be read and are refused as
// off the face. Actions are matched by exact case, and a field too many is refused just as a
// missing one is.
const MouseCase MOUSE_CASES[] = {
    {{{"action", "press"}, {"x", "57"}, {"y", "27"}}, true, MouseKind::press, 57, 27, "", "press"},
    {{{"action", "drag"}, {"x", "0"}, {"y", "0"}}, true, MouseKind::drag, 0, 0, "", "drag at the corner"},
    {{{"action", "release"}, {"x", "174"}, {"y", "174"}}, true, MouseKind::release, 174, 174, "", "release at the far corner"},
    {{{"action", "click"}, {"x", "5"}, {"y", "5"}}, false, {}, 0, 0, "unknown mouse action 'click'", "unknown action"},
    {{{"action", "Press"}, {"x", "5"}, {"y", "5"}}, false, {}, 0, 0, "unknown mouse action", "action in another case"},
    {{{"x", "5"}, {"y", "5"}}, false, {}, 0, 0, "missing field 'action'", "no action"},
    {{{"action", "press"}, {"y", "5"}}, false, {}, 0, 0, "missing field 'x'", "no x"},
    {{{"action", "press"}, {"x", "5"}, {"y", "5"}, {"button", "2"}}, false, {}, 0, 0, "unexpected field 'button'", "extra field"},
    {{{"action", "press"}, {"x", "abc"}, {"y", "5"}}, false, {}, 0, 0, "x is not a whole number", "x not a number"},
    {{{"action", "press"}, {"x", "12.5"}, {"y", "5"}}, false, {}, 0, 0, "x is not a whole number", "x a fraction"},
    {{{"action", "press"}, {"x", ""}, {"y", "5"}}, false, {}, 0, 0, "x is not a whole number", "x empty"},
    {{{"action", "press"}, {"x", " 5"}, {"y", "5"}}, false, {}, 0, 0, "x is not a whole number", "x with a space"},
    {{{"action", "press"}, {"x", "0x10"}, {"y", "5"}}, false, {}, 0, 0, "x is not a whole number", "x hexadecimal"},
    {{{"action", "press"}, {"x", "5"}, {"y", "NaN"}}, false, {}, 0, 0, "y is not a whole number", "y NaN"},
    {{{"action", "press"}, {"x", "99999999999"}, {"y", "5"}}, false, {}, 0, 0, "x is not a whole number", "x too long"},
    {{{"action", "press"}, {"x", "175"}, {"y", "5"}}, false, {}, 0, 0, "x is off the face", "x one past the edge"},
    {{{"action", "press"}, {"x", "-1"}, {"y", "5"}}, false, {}, 0, 0, "x is off the face", "x negative"},
    {{{"action", "drag"}, {"x", "5"}, {"y", "175"}}, false, {}, 0, 0, "y is off the face", "y one past the edge"},
};

TEST(CheckMouseRequest, AcceptsPointsOnTheFaceOnly) {
    for (const MouseCase &c : MOUSE_CASES) {
        SCOPED_TRACE(c.name);
        MouseRequest request{};
        std::string reason;
        // The face is square here, so this table would not notice a width and height that were
        // swapped.
        EXPECT_EQ(check_mouse_request(c.fields, FACE_PX, FACE_PX, request, reason), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(request.kind, c.kind);
            EXPECT_EQ(request.x, c.x);
            EXPECT_EQ(request.y, c.y);
        } else {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
}

// One set of fields and the variable and value it should set. Refused rows carry 0 for both, which
// is not compared.
struct VariableCase {
    FormFields fields;
    bool accepted;
    ID32 id;       // when accepted
    double value;
    const char *reason;
    const char *name;
};

// Variables go by name alone: \"61\" is refused although it is airspeed's id. The value is plain
// decimal digits with at most one point, so 748. is taken while 1e3 and inf are not. The range
// belongs to the variable: 301 is a well-formed number but too high for airspeed, whereas g_force
// takes 624.5.
const VariableCase VARIABLE_CASES[] = {
    {{{"name", "airspeed"}, {"value", "120"}}, true, AIRSPEED, 120, "", "airspeed"},
    {{{"name", "flaps"}, {"value", "16383"}}, true, FLAPS_HANDLE_POS, 16383, "", "flaps at full range"},
    {{{"name", "g_force"}, {"value", "624.5"}}, true, G_FORCE, 624.5, "", "G force with a fraction"},
    {{{"name", "g_force"}, {"value", "748."}}, true, G_FORCE, 748, "", "trailing point"},
    {{{"name", "spoilers"}, {"value", "1"}}, false, 0, 0, "unknown variable 'spoilers'",
     "the handle: the slat gauge moves it"},
    {{{"name", "mach"}, {"value", "1"}}, false, 0, 0, "unknown variable 'mach'", "unknown variable"},
    {{{"name", "61"}, {"value", "1"}}, false, 0, 0, "unknown variable", "variable by number"},
    {{{"value", "1"}}, false, 0, 0, "missing field 'name'", "no name"},
    {{{"name", "airspeed"}}, false, 0, 0, "missing field 'value'", "no value"},
    {{{"name", "airspeed"}, {"value", "fast"}}, false, 0, 0, "not a decimal number", "word"},
    {{{"name", "airspeed"}, {"value", "1e3"}}, false, 0, 0, "not a decimal number", "exponent"},
    {{{"name", "airspeed"}, {"value", "inf"}}, false, 0, 0, "not a decimal number", "infinity"},
    {{{"name", "airspeed"}, {"value", "1.2.3"}}, false, 0, 0, "not a decimal number", "two points"},
    {{{"name", "airspeed"}, {"value", "-"}}, false, 0, 0, "not a decimal number", "minus alone"},
    {{{"name", "airspeed"}, {"value", "301"}}, false, 0, 0, "outside airspeed's range", "above the range"},
    {{{"name", "g_force"}, {"value", "-1"}}, false, 0, 0, "outside g_force's range", "below the range"},
    {{{"name", "airspeed"}, {"value", "1"}, {"unit", "kn"}}, false, 0, 0, "unexpected field 'unit'", "extra field"},
};

// The page's sum of a slider's value and the unit's size leaves digits no
// one wrote (1.1 g is posted as 686.4000000000001); the value is taken at
// the page's precision, three decimals, and is then the double a person
// writing it would get, exactly.
TEST(CheckVariableRequest, TakesAValueAtThePagesPrecisionOfThreeDecimals) {
    // The third decimal is rounded, not cut: 120.1234 gives 120.123 and 120.1236 gives 120.124.
    // 0.0004 rounds away to 0, and a whole number such as 6240 passes unchanged.
    const std::pair<const char *, double> CASES[] = {
        {"686.4000000000001", 686.4}, {"854.8800000000001", 854.88}, {"100.71999999999998", 100.72},
        {"120.1234", 120.123}, {"120.1236", 120.124}, {"0.0004", 0}, {"6240", 6240}};
    for (const auto &[posted, taken] : CASES) {
        SCOPED_TRACE(posted);
        SetVariable request;
        std::string reason;
        // A refusal stops the test here, as the request would then hold no value to compare.
        ASSERT_TRUE(check_variable_request({{"name", "g_force"}, {"value", posted}}, request, reason)) << reason;
        // Exact equality on purpose: EXPECT_DOUBLE_EQ allows a few units in the last place and
        // would let a value through that is only close to 686.4.
        EXPECT_EQ(request.value, taken);
    }
}

TEST(CheckVariableRequest, AcceptsKnownVariablesWithinTheirRanges) {
    for (const VariableCase &c : VARIABLE_CASES) {
        SCOPED_TRACE(c.name);
        SetVariable request;
        std::string reason;
        EXPECT_EQ(check_variable_request(c.fields, request, reason), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(request.variable, c.id);
            // The values here are whole or end in a half, which a double holds exactly, so the
            // small tolerance decides nothing.
            EXPECT_DOUBLE_EQ(request.value, c.value);
        } else {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
}

TEST(CheckSameOrigin, RefusesPostsFromOtherSitesPages) {
    const struct {
        const char *origin;
        const char *host;
        bool accepted;
        const char *name;
    } cases[] = {
        {"", "127.0.0.1:8321", true, "no origin: not from a browser page"},
        {"http://127.0.0.1:8321", "127.0.0.1:8321", true, "the page itself"},
        {"http://localhost:8321", "localhost:8321", true, "the page by another name"},
        {"http://example.com", "127.0.0.1:8321", false, "another site"},
        {"http://127.0.0.1:9000", "127.0.0.1:8321", false, "another port"},
        {"https://127.0.0.1:8321", "127.0.0.1:8321", false, "another scheme"},
        {"null", "127.0.0.1:8321", false, "an opaque origin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        EXPECT_EQ(check_same_origin(c.origin, c.host, reason), c.accepted);
        // The reason doubles as the verdict: it is empty exactly when the request is accepted.
        EXPECT_EQ(reason.empty(), c.accepted);
    }
}

// For requests that take no fields at all; the refusal names the field that was sent.
TEST(CheckNoFields, RefusesAnyField) {
    std::string reason;
    EXPECT_TRUE(check_no_fields({}, reason));
    EXPECT_FALSE(check_no_fields({{"channel", "3"}}, reason));
    EXPECT_EQ(reason, "unexpected field 'channel'");
}

// One set of fields and the rate it should give; in refused rows the 0 is only a filler.
struct RampCase {
    FormFields fields;
    bool accepted;
    double rate;
    const char *reason;
    const char *name;
};

// The bounds belong to the range: 50 is accepted and -50.5 is refused. The sign gives the
// direction, negative for slowing, and 0 is a valid rate that stops the ramp. As with the other
// requests, a missing field and one too many are both refused.
TEST(CheckRampRequest, AcceptsARateInKnotsPerSecondWithinFifty) {
    static const RampCase CASES[] = {
        {{{"rate", "5"}}, true, 5, "", "climbing"},
        {{{"rate", "-2.5"}}, true, -2.5, "", "slowing"},
        {{{"rate", "0"}}, true, 0, "", "stopped"},
        {{{"rate", "50"}}, true, 50, "", "the fastest"},
        {{{"rate", "-50.5"}}, false, 0, "rate is outside -50 to 50 kt per second", "too fast"},
        {{{"rate", "fast"}}, false, 0, "rate is not a decimal number", "a word"},
        {{}, false, 0, "missing field 'rate'", "no rate"},
        {{{"rate", "1"}, {"name", "airspeed"}}, false, 0, "unexpected field 'name'", "extra field"},
    };
    for (const RampCase &c : CASES) {
        SCOPED_TRACE(c.name);
        double rate = 0;
        std::string reason;
        EXPECT_EQ(check_ramp_request(c.fields, rate, reason), c.accepted);
        // The accepted rates, such as 5 and -2.5, are exact in binary, so plain equality holds.
        // The gtest macros guard against a dangling else, so the else below belongs to this if.
        if (c.accepted) EXPECT_EQ(rate, c.rate);
        else EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

// Checks the table itself, so a variable added to it is covered without a new case. The initial
// value may lie on either bound, as both comparisons allow equality, but the step must be above 0.
TEST(HostVariables, StartWithinTheirRanges) {
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i) {
        const HostVariable &variable = PANEL_VARIABLES[i];
        SCOPED_TRACE(variable.name);
        EXPECT_LE(variable.min, variable.initial);
        EXPECT_LE(variable.initial, variable.max);
        EXPECT_GT(variable.step, 0);
    }
}

}  // namespace
