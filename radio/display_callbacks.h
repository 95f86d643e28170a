// The value callbacks of the radio's elements: what the host draws.
#pragma once

#include "host/gauges.h"

enum { DISPLAY_TEXT_CHARS = 6 };  // "188.88", "121.50"

FLOAT64 FSAPI display_text_cb(ELEMENT_STRING *element);
FLOAT64 FSAPI outer_knob_icon_cb(ELEMENT_ICON *element);
FLOAT64 FSAPI inner_knob_icon_cb(ELEMENT_ICON *element);
FLOAT64 FSAPI selector_knob_icon_cb(ELEMENT_ICON *element);
FLOAT64 FSAPI selector_pointer_cb(ELEMENT_NEEDLE *element);
FLOAT64 FSAPI power_indicator_cb(ELEMENT_SLIDER *element);
