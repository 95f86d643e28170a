// PNG files of cairo image surfaces, made with libpng: lossless, 8 bits a
// channel, RGB where every pixel is opaque, else RGBA (cairo's premultiplied
// pixels divided back as cairo's own writer divides them). Compressed for
// speed, as the live page asks for a frame of the face on every change: zlib
// at level 1 and no row filter, which of the levels, strategies and filters
// measured is both the fastest and, for the face's flat colours, the
// smallest (docs/benchmarks.md).
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

// The surface (CAIRO_FORMAT_ARGB32 or CAIRO_FORMAT_RGB24) as a PNG in
// `png`. False, with the reason, when it cannot be encoded.
bool encode_png(cairo_surface_t *surface, std::vector<unsigned char> &png, std::string &error);
