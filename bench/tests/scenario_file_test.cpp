// The scenario file reader's text checks: where well-formed UTF-8 stops,
// and which bytes make a file binary.
#include <gtest/gtest.h>

#include "bench/scenario/scenario_file.h"

namespace {

struct Utf8Case {
    std::string text;
    // Where the bad sequence starts, not the byte that breaks it: in "a\xC3(" the bracket at 2 is
    // the trouble, but the answer is 1.
    size_t first_bad;  // npos: all well-formed
    const char *name;
};

TEST(ScenarioFileTest, Utf8CheckFindsTheFirstByteThatIsNotWellFormed) {
    const size_t ok = std::string::npos;
    // Several cases sit right at a limit. F4 8F BF BF is U+10FFFF and passes, while F4 90 80 80
    // would be 0x110000. C0 AF and E0 80 AF both spell 0x2F in more bytes than it needs.
    static const Utf8Case CASES[] = {
        {"0 expect display \"121.50\"", ok, "ASCII"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\xA9", ok, "two, three and four bytes"},
        {"\xF4\x8F\xBF\xBF", ok, "the last code point, U+10FFFF"},
        {"caf\xE9", 3, "a Latin-1 byte"},
        {"ab\xC3", 2, "a sequence cut off by the end"},
        {"a\xC3(", 1, "a lead byte without its continuation"},
        {"\x80", 0, "a continuation byte with no lead"},
        {"x\xC0\xAF", 1, "an overlong slash"},
        {"\xE0\x80\xAF", 0, "an overlong three-byte form"},
        {"\xED\xA0\x80", 0, "a UTF-16 surrogate"},
        {"\xF4\x90\x80\x80", 0, "above U+10FFFF"},
        {"\xF8\x88\x80\x80\x80", 0, "a five-byte form"},
    };
    for (const Utf8Case &c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(first_invalid_utf8(c.text), c.first_bad);
    }
}

struct ControlCase {
    std::string text;
    size_t first_control;
    const char *name;
};

TEST(ScenarioFileTest, TextIsPrintableCharactersTabsAndLineEnds) {
    const size_t ok = std::string::npos;
    // The NUL case gives its length, 7, because a string built from the bare literal would end
    // before the NUL. "0 wait" fills indexes 0 to 5, which puts the byte after it at 6.
    static const ControlCase CASES[] = {
        {"0\tplace radio\r\n0 wait\n", ok, "tabs, CR LF and LF"},
        {"caf\xC3\xA9\n", ok, "bytes of non-ASCII characters"},
        {std::string("0 wait\0", 7), 6, "a NUL byte"},
        {"0 wait \x1B[2J", 7, "an escape sequence"},
        {"0 wait\x7F", 6, "DEL"},
        {"0 wait\f", 6, "a form feed"},
    };
    for (const ControlCase &c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(first_control_byte(c.text), c.first_control);
    }
}

}  // namespace
