// The radio's five mouse handlers, in the host's mouse-callback form; each
// returns 1. Positions are pixels on the 175 x 175 face.
#pragma once

#include "host/gauges.h"

// The module's own: hidden, as where it is defined, so that its code
// reaches it directly rather than through the table of exported addresses.
#pragma GCC visibility push(hidden)

extern SINT32 drag_anchor_x;  // x at the last knob or selector step; -1: none
extern SINT32 drag_anchor_y;  // y at the last power-knob step; -1 only at first

BOOL FSAPI outer_knob_mouse(PIXPOINT *point, FLAGS32 flags);
BOOL FSAPI inner_knob_mouse(PIXPOINT *point, FLAGS32 flags);
BOOL FSAPI selector_mouse(PIXPOINT *point, FLAGS32 flags);
BOOL FSAPI store_button_mouse(PIXPOINT *point, FLAGS32 flags);
BOOL FSAPI power_knob_mouse(PIXPOINT *point, FLAGS32 flags);

#pragma GCC visibility pop
