// The record a host's mouse call really passes: the handler's first argument
// points to it, and its first field is the point. This host gives the point
// relative to the gauge in unscaled gauge pixels, and puts the panel
// window's origin at the gauge's top left, so the screen point is the same.
#pragma once

#include "host/gauges.h"

// Calls the area's handler as the host does, with the whole record.
inline BOOL call_mouse_function(GAUGEHDR *gauge, const MOUSERECT &area, int x, int y,
                                FLAGS32 flags) {
    MOUSECALLBACK event{};
    event.relative_point = {x, y};
    event.user_data = gauge;
    event.mouse = const_cast<MOUSERECT *>(&area);
    event.screen_point = {x, y};
    return area.mouse_function(&event.relative_point, flags);
}
