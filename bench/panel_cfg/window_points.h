// Where a point of a laid-out window lands, and how a rectangle of a
// gauge's own face shows in its box there: what a page that shows the
// window needs besides its picture. Points and rectangles are in the
// window's coordinates unless named as on the face.
#pragma once

#include <string>

#include "bench/panel_cfg/window_layout.h"

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The gauge on top at the point: the last placed line, in gauge-number
// order (the order the window is drawn in), whose box holds it; null where
// no box does.
const LaidOutGauge *gauge_line_at(const WindowLayout &layout, int x, int y);

// The first placed line of the TaveloGau gauge `gauge`, or null.
const LaidOutGauge *first_line_of(const WindowLayout &layout, const std::string &gauge);

WindowRect box_of(const LaidOutGauge &gauge);

// The window points that a face point mapping of floor((window - box
// origin) * face size / box size) takes into `on_face`, a rectangle of a
// face of face_width x face_height pixels shown in the line's box.
WindowRect face_rect_in_window(const LaidOutGauge &gauge, int face_width, int face_height,
                               const WindowRect &on_face);
