// The room on a chart: the boxes its lines and texts take, so that a label
// can be put where it crosses none of them and stays inside the frame.
#pragma once

#include <vector>

struct ChartBox {
    double left, top, right, bottom;
    // True when the two boxes come closer than `gap` to each other.
    bool near(const ChartBox &other, double gap) const;
    ChartBox joined(const ChartBox &other) const;
};

class ChartRoom {
public:
    // A frame of that size; what is placed keeps `margin` inside it and
    // `gap` away from what is taken.
    ChartRoom(double width, double height, double margin, double gap);

    // A straight line stroked `line_width` wide.
    void take_line(double x1, double y1, double x2, double y2, double line_width);
    void take(const ChartBox &box);
    bool free(const ChartBox &box) const;

private:
    double width_, height_, margin_, gap_;
    std::vector<ChartBox> taken_;
};
