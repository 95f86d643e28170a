// The radio's element callbacks. The display is blank when off, blinks
// "188.88" for five seconds after switch-on, then shows the host's COM
// frequency (variable 23) as "1%02X.%02X".
#include "radio/display_callbacks.h"

#include <string.h>

#include "kernel.h"
#include "radio/com_frequency.h"
#include "radio/radio_state.h"

static const UINT32 TEST_PATTERN_MS = 5000;
static const UINT32 TEST_PATTERN_BLINK_MS = 500;
static const char TEST_PATTERN_TEXT[] = "188.88";
static const SINT32 POWER_INDICATOR_STEP_PX = -8;  // up as the power goes up

// The two upper-case hexadecimal digits of each byte value, side by side:
// "00" for 0x00 at offset 0, ..., "FF" for 0xFF at offset 510.
static const char HEX_PAIRS[] =
    "000102030405060708090A0B0C0D0E0F"
    "101112131415161718191A1B1C1D1E1F"
    "202122232425262728292A2B2C2D2E2F"
    "303132333435363738393A3B3C3D3E3F"
    "404142434445464748494A4B4C4D4E4F"
    "505152535455565758595A5B5C5D5E5F"
    "606162636465666768696A6B6C6D6E6F"
    "707172737475767778797A7B7C7D7E7F"
    "808182838485868788898A8B8C8D8E8F"
    "909192939495969798999A9B9C9D9E9F"
    "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF"
    "B0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF"
    "C0C1C2C3C4C5C6C7C8C9CACBCCCDCECF"
    "D0D1D2D3D4D5D6D7D8D9DADBDCDDDEDF"
    "E0E1E2E3E4E5E6E7E8E9EAEBECEDEEEF"
    "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF";
static const size_t HEX_PAIR_CHARS = 2;

static_assert(sizeof HEX_PAIRS == 256 * HEX_PAIR_CHARS + 1, "a pair for every byte value");
static_assert(sizeof "1XX.XX" == DISPLAY_TEXT_CHARS + 1,
              "a frequency fills the display's buffer");
static_assert(sizeof TEST_PATTERN_TEXT == DISPLAY_TEXT_CHARS + 1,
              "the test pattern fills the display's buffer");

// The text "1%02X.%02X" of the code's two low bytes: six characters and the
// terminator, the buffer's whole room.
static void write_frequency(char *text, UINT32 code) {
    text[0] = '1';
    memcpy(text + 1, HEX_PAIRS + HEX_PAIR_CHARS * ((code >> 8) & 0xFF), HEX_PAIR_CHARS);
    text[3] = '.';
    memcpy(text + 4, HEX_PAIRS + HEX_PAIR_CHARS * (code & 0xFF), HEX_PAIR_CHARS);
    text[6] = '\0';
}

// The test pattern: blank, then "188.88", each for half a second. The first
// call after five seconds ends the test and leaves the text as it was.
static void write_test_pattern(char *text) {
    UINT32 elapsed = GetTickCount() - power_on_tick;
    if (elapsed > TEST_PATTERN_MS) {
        test_pattern_active = 0;
        return;
    }
    bool lit = (elapsed / TEST_PATTERN_BLINK_MS) % 2 == 1;
    if (lit)
        memcpy(text, TEST_PATTERN_TEXT, sizeof TEST_PATTERN_TEXT);
    else
        text[0] = '\0';
}

FLOAT64 FSAPI display_text_cb(ELEMENT_STRING *element) {
    char *text = element->string;
    if (com_power == 0) {
        text[0] = '\0';
    } else if (com_power == 1 || com_power == 2) {
        if (test_pattern_active)
            write_test_pattern(text);
        else
            write_frequency(text, read_com_frequency_code());
    }
    return 0.0;
}

FLOAT64 FSAPI outer_knob_icon_cb(ELEMENT_ICON *) { return whole_knob_frame; }

FLOAT64 FSAPI inner_knob_icon_cb(ELEMENT_ICON *) { return fract_knob_frame; }

FLOAT64 FSAPI selector_knob_icon_cb(ELEMENT_ICON *) {
    return com_channel % 2;
}

FLOAT64 FSAPI selector_pointer_cb(ELEMENT_NEEDLE *) { return selector_angle; }

FLOAT64 FSAPI power_indicator_cb(ELEMENT_SLIDER *) {
    return com_power * POWER_INDICATOR_STEP_PX;
}
