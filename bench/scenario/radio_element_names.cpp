#include "bench/scenario/scenario.h"

// In the order of the radio's element chain, the background first.
const RadioElementName RADIO_ELEMENT_NAMES[7] = {
    {"face_background",    ELEMENT_TYPE_STATIC_IMAGE},
    {"frequency_display",  ELEMENT_TYPE_STRING},
    {"outer_knob_icon",    ELEMENT_TYPE_ICON},
    {"inner_knob_icon",    ELEMENT_TYPE_ICON},
    {"selector_knob_icon", ELEMENT_TYPE_ICON},
    {"selector_pointer",   ELEMENT_TYPE_NEEDLE},
    {"power_indicator",    ELEMENT_TYPE_SLIDER},
};

// In the order of the radio's area table.
const char *const RADIO_CONTROLS[5] = {"outer", "inner", "selector", "store", "power"};

std::string radio_control_names() {
    std::string names;
    for (const char *control : RADIO_CONTROLS) names += (names.empty() ? "" : ", ") + std::string(control);
    return names;
}
