// A pilot at the radio face: presses, drags and releases on its controls as
// the simulator reports them to the substitute host, and reads back what the
// host shows after an update cycle.
#pragma once

#include <stddef.h>

#include <string>

#include "substitute_host/panel_host.h"

// Element indices of the radio's chain, in drawing order.
enum {
    ELEMENT_SELECTOR_KNOB = 4,
    ELEMENT_SELECTOR_POINTER = 5,
    ELEMENT_POWER_INDICATOR = 6,
};

class RadioPilot {
public:
    RadioPilot(PanelHost &host, GaugeInstance &radio) : host_(host), radio_(radio) {}

    // Knob turns: positive steps drag right (up), negative left (down), one
    // step per drag event of 11 pixels.
    void turn_outer_knob(int steps);
    void turn_inner_knob(int steps);
    // Positive steps raise the channel (a drag to the left), 16 pixels each.
    void turn_selector(int steps);
    // Brings the selector to `channel`; false if it did not get there.
    bool select(int channel);
    // Positive steps turn the power up (a drag upwards), 11 pixels each. A
    // new drag starts where the last one ended, as the module measures it.
    void turn_power(int steps);
    void press_store();
    // Stores `code` in `channel` as a pilot does without tuning: at
    // position 0 the host's COM radio is set to the code, then the selector
    // brought to the channel and the store button pressed `presses` times.
    // False if the selector did not reach position 0 or the channel.
    bool store_code(uint32_t code, int channel, int presses = 1);
    // Tunes the host's COM radio to `code` with the two knobs: whole MHz on
    // the outer, .05 steps on the inner. Needs position 0 and the power on.
    void tune(uint32_t code);

    // One update cycle, then the display's text or an element's value.
    std::string display();
    double element_value(size_t index);
    // The channel the selector pointer shows; -1 for an unknown angle.
    int channel();

private:
    struct Point {
        int x;
        int y;
    };
    void drag(Point at, int dx, int dy, int steps);

    PanelHost &host_;
    GaugeInstance &radio_;
    int power_anchor_y_ = -1;
};
