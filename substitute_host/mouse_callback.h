// The record a host's mouse call really passes: the handler's first argument
// points to it, and its first field is the point. This host gives the point
// relative to the gauge in unscaled gauge pixels, and as the screen point the
// point on the panel window: where the gauge is placed in a window, the
// window point the event came at; otherwise the window's origin is the
// gauge's top left, and the screen point is the same as the gauge's.
#pragma once

#include "host/gauges.h"

// Calls the area's handler as the host does, with the whole record.
inline BOOL call_mouse_function(GAUGEHDR *gauge, const MOUSERECT &area, int x, int y,
                                FLAGS32 flags, PIXPOINT screen) {
    MOUSECALLBACK event{};
    event.relative_point = {x, y};
    event.user_data = gauge;
    event.mouse = const_cast<MOUSERECT *>(&area);
    event.screen_point = screen;
    return area.mouse_function(&event.relative_point, flags);
}

// The same with the screen point at the gauge's own point.
inline BOOL call_mouse_function(GAUGEHDR *gauge, const MOUSERECT &area, int x, int y,
                                FLAGS32 flags) {
    return call_mouse_function(gauge, area, x, y, flags, PIXPOINT{x, y});
}
