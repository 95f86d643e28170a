/*
 * Finds gauges in a finished layout and carries rectangles from a gauge's face into the window,
 * counting only placed lines in its searches.
 */
#include "bench/panel_cfg/window_points.h"

namespace {

// The least window offset whose face point is at least `face_offset`:
// ceil(face_offset * box / face), for a face_offset of 0 or more.
int window_offset(long long face_offset, int box_px, int face_px) {
    // Adding face_px - 1 rounds up. For a box of 50 and a face of 100, face offset 11 gives 6,
    // since point 5 falls on face pixel 10. `face_px` must be above 0.
    return static_cast<int>((face_offset * box_px + face_px - 1) / face_px);
}

}  // namespace

const LaidOutGauge *gauge_line_at(const WindowLayout &layout, int x, int y) {
    const LaidOutGauge *top = nullptr;
    // The search runs to the end so that a later box replaces an earlier one. Right and bottom
    // edges are outside, so a box without area is never hit.
    for (const LaidOutGauge &gauge : layout.gauges)
        if (gauge.line.placed && x >= gauge.line.x && x < gauge.line.x + gauge.width &&
            y >= gauge.line.y && y < gauge.line.y + gauge.height)
            top = &gauge;
    return top;
}

const LaidOutGauge *first_line_of(const WindowLayout &layout, const std::string &gauge) {
    for (const LaidOutGauge &laid_out : layout.gauges)
        if (laid_out.line.placed && laid_out.ours && laid_out.line.gauge == gauge) return &laid_out;
    return nullptr;
}

WindowRect box_of(const LaidOutGauge &gauge) {
    return {gauge.line.x, gauge.line.y, gauge.width, gauge.height};
}

WindowRect face_rect_in_window(const LaidOutGauge &gauge, int face_width, int face_height,
                               const WindowRect &on_face) {
    int left = window_offset(on_face.x, gauge.width, face_width);
    int top = window_offset(on_face.y, gauge.height, face_height);
    // Both edges round the same way, so neighbouring face rectangles meet without gap or overlap.
    // In a shrunken box a thin one may come out 0 wide.
    int right = window_offset(static_cast<long long>(on_face.x) + on_face.width, gauge.width, face_width);
    int bottom = window_offset(static_cast<long long>(on_face.y) + on_face.height, gauge.height, face_height);
    return {gauge.line.x + left, gauge.line.y + top, right - left, bottom - top};
}
