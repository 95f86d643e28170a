// Draws a placed gauge as the host would: its element chain in order, with
// the values and texts of the last update and the bitmaps loaded at install.
//
// - A pure black pixel (0,0,0) is transparent when the element's image flags
//   have IMAGE_USE_TRANSPARENCY.
// - A static image draws its bitmap at its position; an icon draws bitmap
//   [value] (nothing for an index it has no bitmap for); a slider draws its
//   bitmap moved by its x and y values in pixels.
// - A needle turns its bitmap about its pivot: the element's position is the
//   pivot on the gauge, the header's `ofs` the pivot inside the bitmap, and
//   the value the angle in degrees clockwise from straight up.
// - A string element draws its text centred in its box (`img_size`), in its
//   text colour and in the font its `font_name` and `font_weight` ask for
//   (bench/display_font.h), its digits 0.8 of `char_height` tall, or of the
//   box's height where `char_height` is 0; its background colour fills the
//   box unless that colour is black and the element is transparent.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "bench/render_scale.h"
#include "substitute_host/panel_host.h"

// The bitmap as a cairo image (the caller destroys it), pure black clear
// when `transparent`.
cairo_surface_t *bitmap_surface(const Bitmap &bitmap, bool transparent);

// The gauge's size in pixels: the size of its first bitmap. False when the
// gauge has no bitmap (none loaded at install).
bool gauge_size(const GaugeInstance &gauge, int &width, int &height);

// Draws the gauge into `cr` in the gauge's own pixel coordinates; the
// caller's transformation (a scale, say) applies.
void draw_gauge(cairo_t *cr, const GaugeInstance &gauge);

// The gauge as a PNG, `scale` times its size in pixels (the size of its
// first bitmap). False, with a reason, when it cannot be drawn.
bool render_gauge_png(const GaugeInstance &gauge, int scale,
                      std::vector<unsigned char> &png, std::string &error);
