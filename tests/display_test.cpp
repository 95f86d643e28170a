// The frequency display: blank when off, the blinking test pattern after
// switch-on, then the host's COM frequency.
#include <cstdio>

#include "tests/module_fixture.h"

namespace {

// Checks the text the radio's display yields for a given tick and host COM code. The cases switch
// a radio on, move the clock with set_tick and read the text through display(). For the first five
// seconds the text follows the tick; after that it follows the code set on host.com_radio(). One
// display() call past the five seconds is needed to end the test pattern, so the frequency cases
// make that call before they compare anything.
class DisplayTest : public ModuleTest {
protected:
    // A radio switched on at `on_tick`.
    GaugeInstance &radio_switched_on_at(uint32_t on_tick) {
        GaugeInstance &radio = place_radio(on_tick);
        // The step is relative to the present position: 1 takes the newly placed radio from off to
        // power 1, and a further 1 takes it to power 2.
        turn_power(radio, 1);
        return radio;
    }
};

struct PatternCase {
    uint32_t elapsed_ms;
    const char *expected;
};

TEST_F(DisplayTest, TestPatternBlinksEveryHalfSecondForFiveSeconds) {
    // The cases sit on both sides of the phase edges. Elapsed time divided by 500 gives the phase,
    // and odd phases are lit: 499 gives 0, blank; 500 gives 1, lit; 4999 gives 9, lit. At exactly
    // 5000 the phase is 10 and the pattern still rules, so the text is blank and not yet a
    // frequency.
    static const PatternCase TIMELINE[] = {
        {0, ""},          {499, ""},        {500, "188.88"}, {999, "188.88"},
        {1000, ""},       {1499, ""},       {1500, "188.88"}, {2250, ""},
        {4000, ""},       {4500, "188.88"}, {4999, "188.88"}, {5000, ""},
    };
    static const uint32_t ON_TICKS[] = {1000, 0xFFFFF000u /* wraps during the test */};
    for (uint32_t on_tick : ON_TICKS) {
        GaugeInstance &radio = radio_switched_on_at(on_tick);
        for (const PatternCase &c : TIMELINE) {
            SCOPED_TRACE("switched on at " + std::to_string(on_tick) + ", " +
                         std::to_string(c.elapsed_ms) + " ms later");
            // The unsigned sum wraps on purpose: 0xFFFFF000 + 4500 is tick 404.
            set_tick(on_tick + c.elapsed_ms);
            EXPECT_EQ(display(radio), c.expected);
        }
        turn_power(radio, -1);
    }
}

TEST_F(DisplayTest, FirstCallAfterFiveSecondsEndsTheTestWithoutChangingTheText) {
    GaugeInstance &radio = radio_switched_on_at(1000);
    select(radio, 1);
    set_tick(1000 + 4999);
    EXPECT_EQ(display(radio), "188.88");
    // 5001 ms falls in phase 10, which would be blank, so a lit text here shows that the ending
    // call skips the blink step.
    set_tick(1000 + 5001);
    EXPECT_EQ(display(radio), "188.88") << "the test ends, text unchanged";
    // The tick has not moved since the last call; that call alone switched the display over to the
    // frequency.
    EXPECT_EQ(display(radio), "121.00");
}

TEST_F(DisplayTest, TickWrappingAroundStillEndsTheTestOnTime) {
    GaugeInstance &radio = radio_switched_on_at(0xFFFFFFFFu - 1000);
    select(radio, 1);
    set_tick(3500);  // 4501 ms after switch-on, across the wrap: lit
    EXPECT_EQ(display(radio), "188.88");
    set_tick(4000);  // 5001 ms: the test ends, the text stays
    EXPECT_EQ(display(radio), "188.88");
    EXPECT_EQ(display(radio), "121.00");
}

TEST_F(DisplayTest, BlankWhenOffEvenDuringTheTest) {
    GaugeInstance &radio = radio_switched_on_at(1000);
    set_tick(1000 + 600);
    EXPECT_EQ(display(radio), "188.88");
    turn_power(radio, -1);
    // At the same tick the pattern was lit, so only the power state can blank the text.
    EXPECT_EQ(display(radio), "");
    // The next switch-on restarts the test from its own tick.
    set_tick(30000);
    turn_power(radio, 1);
    // Counted from the first switch-on this would be 29100 ms, long past the test; the lit text at
    // 700 ms needs the new start tick.
    set_tick(30000 + 100);
    EXPECT_EQ(display(radio), "");
    set_tick(30000 + 700);
    EXPECT_EQ(display(radio), "188.88");
}

struct FrequencyTextCase {
    uint32_t code;
    const char *expected;
};

TEST_F(DisplayTest, FrequencyShowsAsOneThenTwoHexDigitPairs) {
    static const FrequencyTextCase CASES[] = {
        {0x2150, "121.50"}, {0x1800, "118.00"}, {0x3697, "136.97"},
        {0xAB12, "1AB.12"}, {0x21CD, "121.CD"}, {0xFFFF, "1FF.FF"},
        {0x0000, "100.00"}, {0x12345678, "156.78"} /* only the low 16 bits */,
    };
    GaugeInstance &radio = radio_switched_on_at(1000);
    set_tick(1000 + 6000);
    // This call only ends the test; without it the first case would be compared with leftover
    // text.
    display(radio);
    for (const FrequencyTextCase &c : CASES) {
        SCOPED_TRACE(c.expected);
        host.com_radio().set_code(c.code);
        EXPECT_EQ(display(radio), c.expected);
    }
}

// The display's text as the C library formats it, the reference the
// module's own digits must match.
std::string formatted_frequency(uint32_t code) {
    char text[8];
    // The masks hold each argument to two hex digits, so the result is six characters and a
    // terminator whatever the high word holds.
    std::snprintf(text, sizeof text, "1%02X.%02X", unsigned(code >> 8 & 0xFF), unsigned(code & 0xFF));
    return text;
}

TEST_F(DisplayTest, EveryLowWordShowsAsTheCLibraryFormatsIt) {
    GaugeInstance &radio = radio_switched_on_at(1000);
    set_tick(1000 + 6000);
    display(radio);
    int mismatches = 0;
    // The counter is 32 bits wide because a 16-bit one would wrap to 0 after 0xFFFF and never end
    // the loop. Ten mismatches stop it early.
    for (uint32_t low = 0; low <= 0xFFFF && mismatches < 10; ++low) {
        // The shift binds before the OR, so low 1 gives 0x9E370001, which must show as 100.01.
        uint32_t code = low | (low * 0x9E37u) << 16;  // the high word varies too
        host.com_radio().set_code(code);
        std::string shown = display(radio);
        if (shown != formatted_frequency(code)) {
            ++mismatches;
            ADD_FAILURE() << std::hex << "code 0x" << code << " shows \"" << shown << "\"";
        }
    }
    EXPECT_TRUE(host.problems().empty()) << host.problems().front();
}

TEST_F(DisplayTest, PowerTwoShowsWhatPowerOneShows) {
    GaugeInstance &radio = radio_switched_on_at(1000);
    set_tick(1000 + 6000);
    display(radio);
    host.com_radio().set_code(0x2495);
    EXPECT_EQ(display(radio), "124.95");
    // Element 6 is the slider, which moves by -8 for each power step; its value proves which power
    // the text was read at.
    EXPECT_EQ(element_value(radio, 6), -8.0);
    turn_power(radio, 1);
    EXPECT_EQ(display(radio), "124.95");
    EXPECT_EQ(element_value(radio, 6), -16.0);
}

TEST_F(DisplayTest, AtPowerTwoEveryCallShowsTheHostsFrequencyAfresh) {
    GaugeInstance &radio = radio_switched_on_at(1000);
    set_tick(1000 + 6000);
    display(radio);
    turn_power(radio, 1);
    ASSERT_EQ(element_value(radio, 6), -16.0) << "power 2";
    // Two codes are read with no other action between them, so text kept from an earlier call
    // would fail.
    host.com_radio().set_code(0x1234);
    EXPECT_EQ(display(radio), "112.34");
    host.com_radio().set_code(0x2795);
    EXPECT_EQ(display(radio), "127.95");
}

TEST_F(DisplayTest, DisplayCallbackReturnsZeroAndWritesWithinSevenBytes) {
    GaugeInstance &radio = radio_switched_on_at(1000);
    set_tick(1000 + 6000);
    display(radio);
    host.com_radio().set_code(0xFFFF);
    EXPECT_EQ(element_value(radio, 1), 0.0);
    const ElementState &text = radio.elements[1];
    // Six characters such as 1FF.FF and the terminator fill the seven bytes exactly.
    EXPECT_EQ(text.text_capacity, 7u);
    EXPECT_EQ(text.text, "1FF.FF");
    EXPECT_TRUE(host.problems().empty()) << host.problems().front();
}

}  // namespace
