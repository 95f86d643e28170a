// The radio's element chain over the 175 x 175 face, drawn in this order,
// each element the only child of the one before: face_background,
// frequency_display, outer_knob_icon, inner_knob_icon, selector_knob_icon,
// selector_pointer, power_indicator.
#pragma once

#include "host/gauges.h"

// Bitmap resources of the radio.
enum {
    BITMAP_FACE = 131,              // 175 x 175, 24 bits
    BITMAP_SMALL_KNOB_0 = 132,      // 29 x 29, 16 bits, and image 1 at 133
    BITMAP_LARGE_KNOB_0 = 134,      // 42 x 42, 16 bits, and image 1 at 135
    BITMAP_POWER_INDICATOR = 140,   // 12 x 12, 16 bits
    BITMAP_SELECTOR_POINTER = 65535,  // 20 x 20, 24 bits, pivot at 10, 10
};

// The gauge the elements belong to (with the module's gauge headers).
extern GAUGEHDR radio_gauge_header;

extern ELEMENT_STATIC_IMAGE face_background;
extern ELEMENT_STRING frequency_display;
extern ELEMENT_ICON outer_knob_icon;
extern ELEMENT_ICON inner_knob_icon;
extern ELEMENT_ICON selector_knob_icon;
extern ELEMENT_NEEDLE selector_pointer;
extern ELEMENT_SLIDER power_indicator;
