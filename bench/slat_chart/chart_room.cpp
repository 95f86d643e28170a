/*
 * Keeps a list of taken boxes and tests a candidate box against the frame and each of them. The
 * answer depends on call order: a box is checked only against what was taken before it.
 */
#include "bench/slat_chart/chart_room.h"

#include <algorithm>

bool ChartBox::near(const ChartBox &other, double gap) const {
    // The comparisons are strict, so boxes exactly gap apart are not near.
    return left < other.right + gap && other.left < right + gap && top < other.bottom + gap &&
           other.top < bottom + gap;
}

ChartBox ChartBox::joined(const ChartBox &other) const {
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

ChartRoom::ChartRoom(double width, double height, double margin, double gap)
    : width_(width), height_(height), margin_(margin), gap_(gap) {}

void ChartRoom::take_line(double x1, double y1, double x2, double y2, double line_width) {
    double half = line_width / 2;
    taken_.push_back({std::min(x1, x2) - half, std::min(y1, y2) - half, std::max(x1, x2) + half,
                      std::max(y1, y2) + half});
}

void ChartRoom::take(const ChartBox &box) { taken_.push_back(box); }

bool ChartRoom::free(const ChartBox &box) const {
    if (box.left < margin_ || box.top < margin_ || box.right > width_ - margin_ ||
        box.bottom > height_ - margin_)
        return false;
    return std::none_of(taken_.begin(), taken_.end(),
                        [&](const ChartBox &taken) { return taken.near(box, gap_); });
}
