// The radio's element callbacks. The display is blank when off, blinks
// "188.88" for five seconds after switch-on, then shows the host's COM
// frequency (variable 23) as "1%02X.%02X".
#include "radio/display_callbacks.h"

#include <stdio.h>

#include "kernel.h"
#include "radio/com_frequency.h"
#include "radio/radio_state.h"

static const UINT32 TEST_PATTERN_MS = 5000;
static const UINT32 TEST_PATTERN_BLINK_MS = 500;
static const char TEST_PATTERN_TEXT[] = "188.88";
static const SINT32 POWER_INDICATOR_STEP_PX = -8;  // up as the power goes up

static const size_t DISPLAY_TEXT_SIZE = DISPLAY_TEXT_CHARS + 1;

static void write_frequency(char *text, UINT32 code) {
    snprintf(text, DISPLAY_TEXT_SIZE, "1%02X.%02X",
             static_cast<unsigned>((code >> 8) & 0xFF),
             static_cast<unsigned>(code & 0xFF));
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
    snprintf(text, DISPLAY_TEXT_SIZE, "%s", lit ? TEST_PATTERN_TEXT : "");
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
