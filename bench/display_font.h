// The font face a string element's text is drawn in: the family the element
// names when fontconfig really has it (fontconfig answers every request
// with some font, so the matched family is compared with the one asked
// for), otherwise the seven-segment face DSEG7 Classic of fonts-dseg, and
// failing that whatever fontconfig offers for it.
#pragma once

#include <cairo.h>

#include <string>

struct DisplayFont {
    cairo_font_face_t *face = nullptr;  // owned by the cache, lives to exit
    std::string family;                 // the family actually used
};

inline constexpr const char *FALLBACK_DISPLAY_FAMILY = "DSEG7 Classic";

// Arranges, once however often called, for the cached faces and the static
// data of cairo and fontconfig to be given back at exit, so a leak checker
// sees everything freed. Whatever draws text with cairo calls it.
void release_fonts_at_exit();

// `weight` as in a Windows font request (400 normal, 700 bold). Looked up
// once per family and weight.
const DisplayFont &display_font(const std::string &family, int weight);
