// One window of a panel.cfg laid out as the simulator lays it out: the
// window's coordinate space, its background, and every gauge line with its
// box in that space, placed or not and why.
//
// - Windows are the `[WindowNN]` and `[VCockpitNN]` sections.
// - The coordinate space is `size_mm=W,H` (a VCockpit's `pixel_size=W,H`
//   first). With only a width, the height keeps the background bitmap's
//   aspect. Without a size (or a bitmap for the height), the space reaches
//   just far enough to hold every placed gauge.
// - The background is the bitmap `file_1024=` or else `file=` names, beside
//   the panel.cfg, stretched over the space; else `background_color=R,G,B`,
//   else a plain panel grey. A bitmap named but missing or unreadable is a
//   warning, and the window is drawn without it.
// - Gauge lines `gauge00` to `gauge99` count in any order and with gaps;
//   from `gauge100` on the numbers must run on without a gap, and a line
//   past a gap is not placed. A number the simulator does not read (`gauge7`
//   for `gauge07`) and a repeated key are not placed either.
// - A gauge without a width takes its own size; with a width but no height
//   it keeps its own aspect. A width or height of 0 places it with no area
//   (an invisible gauge such as Becs needs none).
// - A gauge line that cannot be read is a warning, and that gauge is not
//   placed.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/panel_cfg/background_bitmap.h"
#include "bench/panel_cfg/gauge_line.h"
#include "bench/panel_cfg/panel_cfg.h"

inline constexpr uint32_t PANEL_GREY_RGB = 0x505458;
// The box of another module's gauge whose line gives no width: its own
// size is not known here.
inline constexpr int UNSIZED_GAUGE_PX = 40;
inline constexpr int LARGEST_WINDOW_PX = 4096;  // a picture of 64 MiB at most

struct LaidOutGauge {
    GaugeLine line;
    int width = 0;  // the box, in the window's coordinates
    int height = 0;
    bool ours = false;  // a gauge of the TaveloGau module
};

struct WindowLayout {
    std::string name;  // the section's name as written
    bool virtual_cockpit = false;
    std::string texture;  // a VCockpit's `texture=`
    int width = 0;        // the coordinate space
    int height = 0;
    uint32_t colour_rgb = PANEL_GREY_RGB;
    bool has_bitmap = false;
    Bitmap bitmap;
    // The bitmap's file as found beside the panel.cfg, or as named when it
    // is not there; empty when none is named.
    std::string bitmap_path;
    // The bitmap as a cairo image, made once for every picture of the
    // window (bench/window_picture.h); copies of the layout share it and
    // the last one destroys it. Null until then, and without a bitmap.
    std::shared_ptr<cairo_surface_t> bitmap_image;
    std::vector<LaidOutGauge> gauges;  // by gauge number, placed or not
    std::vector<std::string> warnings;  // "PATH:LINE: warning: ..."
};

// A gauge's own size in pixels by the module's gauge name; false when the
// module has no gauge of that name.
using OwnGaugeSize = std::function<bool(const std::string &gauge, int &width, int &height)>;

inline constexpr const char *OUR_MODULE_NAME = "TaveloGau";

// Lays out the window `window_name` names, by its section name or by the
// title `[Window Titles]` gives it (any case), or when it is empty the
// first window that places a TaveloGau gauge. False, with a message naming
// the file and line, for bad input: a size or colour that is not one, a
// window that is not there (the message lists those there are, the first
// twenty), no window placing a TaveloGau gauge, a window asked for whose
// TaveloGau lines all cannot be read (the message names the first), or a
// panel.cfg that only points at another one (`alias=`).
bool lay_out_window(const PanelCfg &cfg, const std::string &window_name,
                    const OwnGaugeSize &own_size, WindowLayout &layout, std::string &error);
