// The slat sweep as a chart: for each flap value a strip with the slat
// position (retracted, deployed) against airspeed in knots, the rising
// sweep and the falling one in two colours, and a mark at each step where
// the slats moved, labelled with the threshold's exact value; a sweep on
// which they did not move says so in words. Every label stays inside the
// frame. SVG or PNG, by the file's ending.
#pragma once

#include <string>
#include <vector>

#include "bench/slat_chart/slat_sweep.h"

// The chart as the bytes of an SVG or a PNG file.
bool draw_slat_chart(const std::vector<BandSweep> &sweeps, const SlatSweepSettings &settings,
                     bool as_png, std::string &bytes, std::string &error);

// True for a name ending in .png, false for .svg; `known` false otherwise.
bool chart_is_png(const std::string &path, bool &known);
