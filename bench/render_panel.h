// `panelbench render --panel FILE [--window NAME] --out PNG`: the laying
// out of one window of a panel.cfg, with the module's own gauge sizes, and
// the lines that tell the designer where each gauge landed.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/panel_cfg/window_layout.h"

inline constexpr const char *WINDOW_WITHOUT_PANEL =
    "--window chooses a window of the --panel file, and there is none";

// The module's gauges by name, each at its own size: the size of its first
// bitmap, or its header's default size for a gauge that draws none.
using GaugeSizes = std::map<std::string, std::pair<int, int>>;

// Loads the module on a panel of its own, in a temporary profile, and
// places each of its gauges once to learn its size. False with the reason.
bool learn_gauge_sizes(const std::string &module_path, GaugeSizes &sizes, std::string &error);

// Reads the panel.cfg and lays out the window (the first placing a
// TaveloGau gauge when `window` is empty), each TaveloGau gauge at its own
// size, with its background converted for drawing. False with the message.
bool lay_out_panel(const std::string &panel_path, const std::string &window,
                   const GaugeSizes &sizes, WindowLayout &layout, std::string &error);
// The same, the sizes learnt from the module first.
bool lay_out_panel(const std::string &panel_path, const std::string &window,
                   const std::string &module_path, WindowLayout &layout, std::string &error);

// Where each gauge of the window landed, as `render --panel` and `serve
// --panel` print it: "Window00, 1024 x 768:", then a line a gauge,
// "  gauge08 TaveloGau!Com_AR3201 at 560, 420, 175 x 175" or
// "  ... not placed: WHY"; printable, each line ending in a newline.
std::string placement_text(const WindowLayout &layout);
