/*
 * Draws a gauge's elements with cairo and encodes the picture as a PNG. render_gauge_png checks
 * the scale and size, makes the surface and hands its context to draw_gauge, which paints the
 * elements in list order, so later ones cover earlier ones. draw_element picks the way to paint by
 * the element's type. Positions stay in the gauge's own pixels throughout, because the scale is
 * set once on the context.
 */
#include "bench/face_renderer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "bench/display_font.h"
#include "bench/png_encoder.h"

namespace {

const double DEGREES_TO_RADIANS = M_PI / 180.0;
// The height of a digit as a share of the text's character height, which is
// the string element's char_height, or the box's height where that is 0: an
// LCD's digits fill its window but for a thin margin.
const double DIGIT_HEIGHT_OF_CHARACTER = 0.8;
const double TEXT_MARGIN_PX = 2.0;
const uint32_t TRANSPARENT_RGB = 0x000000;

}  // namespace

// The caller destroys the surface. Pixels are either fully opaque or zero, so cairo's
// premultiplied format needs no multiplying here.
cairo_surface_t *bitmap_surface(const Bitmap &bitmap, bool transparent) {
    cairo_surface_t *surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height);
    // Cairo wants a flush before its pixels are written directly and mark_dirty afterwards, or it
    // may work from stale contents.
    cairo_surface_flush(surface);
    unsigned char *data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < bitmap.height; ++y) {
        // Rows are found by the stride, which cairo chooses and which may be more than four bytes
        // a pixel.
        auto *row = reinterpret_cast<uint32_t *>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < bitmap.width; ++x) {
            uint32_t rgb = bitmap.at(x, y) & 0xFFFFFF;
            // Only exact black turns transparent; 0x000001 is still painted opaque.
            row[x] = transparent && rgb == TRANSPARENT_RGB ? 0 : 0xFF000000u | rgb;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

namespace {

// Paints the bitmap with its top left at x, y of the current transformation.
void paint_bitmap(cairo_t *cr, const ElementState &state, size_t index, double x, double y,
                  cairo_filter_t filter) {
    // An index past the end paints nothing, which covers an element without bitmaps and an icon
    // value too high.
    if (index >= state.bitmaps.size()) return;
    bool transparent = state.element->image_flags & IMAGE_USE_TRANSPARENCY;
    cairo_surface_t *surface = bitmap_surface(state.bitmaps[index], transparent);
    cairo_set_source_surface(cr, surface, x, y);
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    cairo_paint(cr);
    // The context's source holds its own reference, so this gives up only ours.
    cairo_surface_destroy(surface);
}

// Windows colours keep red in the low byte, so 0x0000FF is pure red; the bitmaps' pixels above
// keep blue there.
void set_windows_colour(cairo_t *cr, uint32_t colour) {
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

// The origin moves to the needle's position before the turn, so the bitmap's `ofs` point lies on
// that position and is the pivot. With position 50,50 and ofs 5,20, a needle at 0 degrees has its
// top left at 45,30. Positive values turn clockwise, as y runs downwards.
void draw_needle(cairo_t *cr, const ElementState &state) {
    auto *needle = reinterpret_cast<const ELEMENT_NEEDLE *>(state.element);
    cairo_save(cr);
    cairo_translate(cr, needle->header.position.x, needle->header.position.y);
    cairo_rotate(cr, state.value * DEGREES_TO_RADIANS);
    paint_bitmap(cr, state, 0, -needle->header.ofs.x, -needle->header.ofs.y, CAIRO_FILTER_BILINEAR);
    cairo_restore(cr);
}

void draw_string(cairo_t *cr, const ElementState &state) {
    auto *string = reinterpret_cast<const ELEMENT_STRING *>(state.element);
    double x = string->header.position.x, y = string->header.position.y;
    double width = string->img_size.x, height = string->img_size.y;
    bool transparent = string->header.image_flags & IMAGE_USE_TRANSPARENCY;
    // The box is left unpainted only when the element is transparent and its background is black;
    // another background colour is filled even then.
    if (!(transparent && (string->bg_color & 0xFFFFFF) == TRANSPARENT_RGB)) {
        set_windows_colour(cr, string->bg_color);
        cairo_rectangle(cr, x, y, width, height);
        cairo_fill(cr);
    }
    // Comes after the background, so an empty text still shows its box.
    if (state.text.empty()) return;

    // The name sits in an array of fixed size, and strnlen stops at its end if no terminator comes
    // first.
    const std::string family(string->font_name,
                             strnlen(string->font_name, sizeof string->font_name));
    const DisplayFont &font = display_font(family, string->font_weight);
    double character_height = string->char_height > 0 ? string->char_height : height;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_set_font_face(cr, font.face);
    // Sized by the digit 8, so every text of the display has one size.
    cairo_set_font_size(cr, 1.0);
    cairo_text_extents_t digit;
    cairo_text_extents(cr, "8", &digit);
    // The 8 was measured at size 1, so dividing by its height gives the size wanted. For a
    // character height of 20 and a measured 0.7, 20 * 0.8 / 0.7 is about 22.9, which draws an 8
    // that is 16 high. A font whose 8 has no height falls back to the character height.
    double size = digit.height > 0
                      ? character_height * DIGIT_HEIGHT_OF_CHARACTER / digit.height
                      : character_height;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t text;
    cairo_text_extents(cr, state.text.c_str(), &text);
    // Text too wide is shrunk to fit between the margins: in a box 60 wide 56 are left, so an
    // advance of 70 scales the size by 0.8.
    if (text.x_advance > width - 2 * TEXT_MARGIN_PX) {
        size *= (width - 2 * TEXT_MARGIN_PX) / text.x_advance;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, state.text.c_str(), &text);
    }
    // Measured again, as the size has changed since the first time.
    cairo_text_extents(cr, "8", &digit);
    double left = (string->draw_text_flags & DT_CENTER) ? x + (width - text.x_advance) / 2
                                                        : x + TEXT_MARGIN_PX;
    // Centres the digit's height in the box. y_bearing is negative for ink above the baseline: in
    // a box 30 high, an 8 of height 16 and bearing -16 gets its baseline at y + 23 and fills 7 to
    // 23.
    double baseline = y + (height - digit.height) / 2 - digit.y_bearing;
    set_windows_colour(cr, string->fg_color);
    cairo_move_to(cr, left, baseline);
    cairo_show_text(cr, state.text.c_str());
    cairo_restore(cr);
}

void draw_element(cairo_t *cr, const ElementState &state) {
    const ELEMENT_HEADER &header = *state.element;
    double x = header.position.x, y = header.position.y;
    switch (header.element_type) {
        case ELEMENT_TYPE_STATIC_IMAGE:
            paint_bitmap(cr, state, 0, x, y, CAIRO_FILTER_NEAREST);
            break;
        case ELEMENT_TYPE_ICON:
            // A negative value shows no icon, and the test keeps it away from the unsigned cast.
            if (state.value >= 0)
                paint_bitmap(cr, state, static_cast<size_t>(state.value), x, y,
                             CAIRO_FILTER_NEAREST);
            break;
        case ELEMENT_TYPE_SLIDER:
            // The slider's two values are offsets in pixels from its position, the second one
            // downwards.
            paint_bitmap(cr, state, 0, x + state.value_x, y + state.value, CAIRO_FILTER_NEAREST);
            break;
        case ELEMENT_TYPE_NEEDLE:
            draw_needle(cr, state);
            break;
        case ELEMENT_TYPE_STRING:
            draw_string(cr, state);
            break;
        default:
            break;
    }
}

}  // namespace

// The first bitmap of the first element that has one sets the size, and whatever reaches beyond it
// is cut off in the PNG. On false, width and height are left as they were.
bool gauge_size(const GaugeInstance &gauge, int &width, int &height) {
    for (const ElementState &state : gauge.elements) {
        if (state.bitmaps.empty()) continue;
        width = state.bitmaps[0].width;
        height = state.bitmaps[0].height;
        return true;
    }
    return false;
}

void draw_gauge(cairo_t *cr, const GaugeInstance &gauge) {
    for (const ElementState &state : gauge.elements) draw_element(cr, state);
}

bool render_gauge_png(const GaugeInstance &gauge, int scale, std::vector<unsigned char> &png,
                      std::string &error) {
    int width = 0, height = 0;
    // Checked before the scale multiplies the surface's width and height.
    if (scale < 1 || scale > MAX_RENDER_SCALE) {
        error = "the scale must be a whole number from 1 to " + std::to_string(MAX_RENDER_SCALE);
        return false;
    }
    if (!gauge_size(gauge, width, height)) {
        error = std::string("gauge ") + gauge.header->gauge_name + " has no bitmap to draw";
        return false;
    }
    cairo_surface_t *surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale);
    cairo_t *cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    draw_gauge(cr, gauge);
    // The context goes before the encoding, when the drawing is done; the surface is needed until
    // after it, and is freed whether or not the encoding worked.
    cairo_destroy(cr);
    bool encoded = encode_png(surface, png, error);
    cairo_surface_destroy(surface);
    return encoded;
}
