// Gauges placed on a panel window at a position and a size in the window's
// coordinates, as a panel.cfg line places them, and the one mapping of a
// window point to the gauge's own face pixels that every mouse event at a
// window point goes through. Which gauge a point reaches is the caller's.
#include "substitute_host/panel_host.h"

namespace {

// a / b rounded down, for a negative a too (a point left of or above the box).
int floor_divide(long long a, long long b) {
    long long quotient = a / b;
    return static_cast<int>(quotient * b > a ? quotient - 1 : quotient);
}

}  // namespace

void PanelHost::place_in_window(GaugeInstance &gauge, PIXBOX box) { gauge.window_box = box; }

PIXPOINT PanelHost::face_size(const GaugeInstance &gauge) const {
    for (const ElementState &state : gauge.elements)
        if (!state.bitmaps.empty()) return {state.bitmaps[0].width, state.bitmaps[0].height};
    return {static_cast<SINT32>(gauge.header->size_x_mm), static_cast<SINT32>(gauge.header->size_y_mm)};
}

PIXPOINT PanelHost::window_to_face(const GaugeInstance &gauge, int window_x, int window_y) const {
    const PIXBOX &box = gauge.window_box;
    PIXPOINT face = face_size(gauge);
    if (box.size_x <= 0 || box.size_y <= 0) return {window_x - box.x, window_y - box.y};
    return {floor_divide(static_cast<long long>(window_x - box.x) * face.x, box.size_x),
            floor_divide(static_cast<long long>(window_y - box.y) * face.y, box.size_y)};
}
