// The radio's controls by name, and a point to press each one at: inside
// its mouse area and clear of the areas nested in it, found on the placed
// gauge's own area table, so it follows the areas wherever they are moved.
#pragma once

#include <string>

#include "substitute_host/panel_host.h"

// Dragging the selector left this far turns it one channel up.
inline constexpr int SELECTOR_STEP_PX = 16;

// "outer, inner, selector, store, power": the radio's child areas in the
// order of its area table.
extern const char *const RADIO_CONTROL_NAMES;

// False when the name is no control or the gauge has no such area, or when
// every point of the area is covered by a later one.
bool radio_control_point(const PanelHost &host, const GaugeInstance &radio,
                         const std::string &name, int &x, int &y);

// The control whose area a press at the point reaches, or empty.
std::string radio_control_at(const PanelHost &host, const GaugeInstance &radio, int x, int y);
