// The radio's controls by name, and a point to press each one at: inside
// its mouse area and clear of the areas nested in it, found on the placed
// gauge's own area table, so it follows the areas wherever they are moved.
#pragma once

#include <string>
#include <vector>

#include "bench/control_drags.h"
#include "bench/scenario/scenario.h"  // RADIO_CONTROLS
#include "substitute_host/panel_host.h"

// False when the name is no control or the gauge has no such area, or when
// every point of the area is covered by a later one.
bool radio_control_point(const PanelHost &host, const GaugeInstance &radio,
                         const std::string &name, int &x, int &y);

// A control as the keyboard works it: its area and point to press on the
// face, and the drag, one pixel past its threshold, that makes one step,
// along x or y; none for the store button, which takes a click.
struct RadioControlPlace {
    std::string name;
    PIXBOX box;
    int press_x = 0, press_y = 0;
    int step_px = 0;
    bool vertical = false;
};

// The gauge's controls in the order of RADIO_CONTROLS, those it has
// and can be pressed.
std::vector<RadioControlPlace> radio_control_places(const PanelHost &host, const GaugeInstance &radio);

// The control whose area a press at the point reaches, or empty.
std::string radio_control_at(const PanelHost &host, const GaugeInstance &radio, int x, int y);
