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

static const char HEX_DIGITS[] = "0123456789ABCDEF";

static_assert(sizeof "1XX.XX" == DISPLAY_TEXT_CHARS + 1,
              "a frequency fills the display's buffer");
static_assert(sizeof TEST_PATTERN_TEXT == DISPLAY_TEXT_CHARS + 1,
              "the test pattern fills the display's buffer");

// The text "1%02X.%02X" of the code's two low bytes, written digit by digit:
// six characters and the terminator, the buffer's whole room.
static void write_frequency(char *text, UINT32 code) {
    text[0] = '1';
    text[1] = HEX_DIGITS[(code >> 12) & 0xF];
    text[2] = HEX_DIGITS[(code >> 8) & 0xF];
    text[3] = '.';
    text[4] = HEX_DIGITS[(code >> 4) & 0xF];
    text[5] = HEX_DIGITS[code & 0xF];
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
