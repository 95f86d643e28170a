// A panel window drawn as the simulator lays it out (panel_cfg/window_layout.h):
// the background bitmap stretched over the window, or its colour; then each
// placed gauge in gauge-number order, each in its box:
// - the radio's face, scaled from its own pixels to the box;
// - Becs, which draws nothing, as a thin dashed outline with its name;
// - a gauge of another module as a grey box labelled MODULE!GAUGE.
// One picture pixel is one unit of the window's coordinates.
//
// The background bitmap is converted to a cairo image once, when the window
// is laid out (bench/render_panel.h); each picture only paints it.
#pragma once

#include <string>
#include <vector>

#include "bench/panel_cfg/window_layout.h"
#include "substitute_host/panel_host.h"

// Makes the layout's background image from its bitmap, if it has one.
void convert_background(WindowLayout &layout);

// `radio` is the placed radio in the state to show.
bool render_window_png(const WindowLayout &layout, const GaugeInstance &radio,
                       std::vector<unsigned char> &png, std::string &error);
