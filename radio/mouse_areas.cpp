// The radio's mouse-area table. Boxes are x, y, width, height on the
// 175 x 175 face; the inner knob's area lies inside the outer knob's and
// follows it, so a host that picks the innermost area gives it the press.
#include "radio/mouse_areas.h"

#include "radio/controls.h"

static const FLAGS KNOB_EVENTS = MOUSE_LEFTALL;      // 0x20820000
static const FLAGS CLICK_EVENTS = MOUSE_LEFTSINGLE;  // 0x20000000
static const FLAGS DRAG_EVENTS = MOUSE_LEFTDRAG;     // 0x00800000

MOUSERECT radio_mouse_areas[RADIO_MOUSE_AREA_COUNT] = {
    // type                  box                  cursor       help flags         event handler             data
    {MOUSE_RECT_PARENT,     {0, 0, 0, 0},        CURSOR_NONE, 0,   0,             0,    0,                  0},
    {MOUSE_RECT_CHILD,      {91, 113, 52, 52},   CURSOR_HAND, 0,   KNOB_EVENTS,   0,    outer_knob_mouse,   0},
    {MOUSE_RECT_CHILD,      {106, 128, 21, 21},  CURSOR_HAND, 0,   KNOB_EVENTS,   0,    inner_knob_mouse,   0},
    {MOUSE_RECT_CHILD,      {32, 124, 20, 20},   CURSOR_HAND, 0,   KNOB_EVENTS,   0,    selector_mouse,     0},
    {MOUSE_RECT_CHILD,      {113, 15, 24, 24},   CURSOR_HAND, 0,   CLICK_EVENTS,  0,    store_button_mouse, 0},
    {MOUSE_RECT_CHILD,      {42, 14, 30, 27},    CURSOR_HAND, 0,   DRAG_EVENTS,   0,    power_knob_mouse,   0},
    {MOUSE_RECT_END_PARENT, {0, 0, 0, 0},        CURSOR_NONE, 0,   0,             0,    0,                  0},
    {MOUSE_RECT_EOL,        {0, 0, 0, 0},        CURSOR_NONE, 0,   0,             0,    0,                  0},
};
