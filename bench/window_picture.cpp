/*
 * Draws a laid-out panel window with cairo and encodes the picture as PNG. render_window_png
 * paints the background first and then goes through the placed gauges, so a later gauge covers an
 * earlier one, with one of three painters chosen by whose gauge it is. convert_background has to
 * run before it for a window with a bitmap; until then the window is painted in its colour. The
 * gauge painters save and restore the cairo context, so that a clip, scale or dash does not reach
 * the next gauge.
 */
#include "bench/window_picture.h"

#include <cairo.h>

#include "bench/bench_panel.h"
#include "bench/display_font.h"
#include "bench/face_renderer.h"
#include "bench/png_encoder.h"

namespace {

const double LABEL_SIZE_PX = 11.0;
const double LABEL_MARGIN_PX = 3.0;
const double OUTLINE_PX = 1.0;
const double DASH_PX = 4.0;
const uint32_t OTHER_GAUGE_FILL_RGB = 0x9A9A9A;
const uint32_t OTHER_GAUGE_EDGE_RGB = 0x3C3C3C;
const uint32_t LABEL_RGB = 0x101010;
const uint32_t INVISIBLE_GAUGE_RGB = 0xFFD200;

// Splits 0xRRGGBB into the 0 to 1 range cairo takes: 0xFFD200 gives 255, 210 and 0, so 1.0, about
// 0.82 and 0.
void set_rgb(cairo_t *cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

void paint_background(cairo_t *cr, const WindowLayout &layout) {
    if (!layout.bitmap_image) {
        set_rgb(cr, layout.colour_rgb);
        cairo_paint(cr);
        return;
    }
    const Bitmap &bitmap = layout.bitmap;
    cairo_save(cr);
    // The cast keeps the fraction: a bitmap 1024 wide in a window of 640 is scaled by 0.625, where
    // whole numbers would give 0.
    cairo_scale(cr, double(layout.width) / bitmap.width, double(layout.height) / bitmap.height);
    cairo_set_source_surface(cr, layout.bitmap_image.get(), 0, 0);
    // Stretched to the window's edges, the edge pixels reach them whole.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void label(cairo_t *cr, const std::string &text, double x, double y, uint32_t rgb) {
    release_fonts_at_exit();  // the label's font is fontconfig's, as the display's is
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, LABEL_SIZE_PX);
    set_rgb(cr, rgb);
    // cairo places text by its baseline, while y is the top of the label, hence the font size
    // added.
    cairo_move_to(cr, x, y + LABEL_SIZE_PX);
    cairo_show_text(cr, text.c_str());
}

void draw_radio(cairo_t *cr, const LaidOutGauge &gauge, const GaugeInstance &radio) {
    int face_width = 0, face_height = 0;
    // A box without area must not reach cairo_scale: a scale of 0 puts the context into an error
    // state, and everything drawn after it would be lost.
    if (!gauge_size(radio, face_width, face_height) || gauge.width == 0 || gauge.height == 0) return;
    cairo_save(cr);
    // The clip is set while the units are still the window's; after the scale below, the same
    // numbers would mean pixels of the face.
    cairo_rectangle(cr, gauge.line.x, gauge.line.y, gauge.width, gauge.height);
    cairo_clip(cr);
    cairo_translate(cr, gauge.line.x, gauge.line.y);
    cairo_scale(cr, double(gauge.width) / face_width, double(gauge.height) / face_height);
    draw_gauge(cr, radio);
    cairo_restore(cr);
}

void draw_invisible(cairo_t *cr, const LaidOutGauge &gauge) {
    cairo_save(cr);
    const double dash[] = {DASH_PX, DASH_PX};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, OUTLINE_PX);
    set_rgb(cr, INVISIBLE_GAUGE_RGB);
    // The half pixel centres the 1 px line on a row of pixels, so it stays sharp. The width less 1
    // keeps it inside the box, and the minimum of 1 leaves something to see of a 1 x 1 gauge.
    cairo_rectangle(cr, gauge.line.x + 0.5, gauge.line.y + 0.5, std::max(1, gauge.width - 1),
                    std::max(1, gauge.height - 1));
    cairo_stroke(cr);
    label(cr, gauge.line.gauge, gauge.line.x + gauge.width + LABEL_MARGIN_PX,
          gauge.line.y + LABEL_MARGIN_PX, INVISIBLE_GAUGE_RGB);
    cairo_restore(cr);
}

void draw_other(cairo_t *cr, const LaidOutGauge &gauge) {
    cairo_save(cr);
    cairo_rectangle(cr, gauge.line.x, gauge.line.y, gauge.width, gauge.height);
    set_rgb(cr, OTHER_GAUGE_FILL_RGB);
    cairo_fill_preserve(cr);
    // The path is kept for the stroke. The clip cuts off the outer half of the 2 px line, leaving
    // 1 px inside the box, and it also cuts the labels.
    cairo_clip_preserve(cr);
    set_rgb(cr, OTHER_GAUGE_EDGE_RGB);
    cairo_set_line_width(cr, 2 * OUTLINE_PX);
    cairo_stroke(cr);
    // The gauge's name first: in a small box the module's is the one cut.
    label(cr, gauge.line.gauge, gauge.line.x + LABEL_MARGIN_PX, gauge.line.y + LABEL_MARGIN_PX,
          LABEL_RGB);
    // The second line starts 2 * 3 + 11 = 17 px below the top of the box, the first at 3.
    label(cr, gauge.line.module + "!", gauge.line.x + LABEL_MARGIN_PX,
          gauge.line.y + 2 * LABEL_MARGIN_PX + LABEL_SIZE_PX, LABEL_RGB);
    cairo_restore(cr);
}

}  // namespace

void convert_background(WindowLayout &layout) {
    if (!layout.has_bitmap) return;
    // The deleter frees the surface when the layout's image is released or replaced.
    layout.bitmap_image.reset(bitmap_surface(layout.bitmap, false), cairo_surface_destroy);
}

bool render_window_png(const WindowLayout &layout, const GaugeInstance &radio,
                       std::vector<unsigned char> &png, std::string &error) {
    cairo_surface_t *surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width, layout.height);
    cairo_t *cr = cairo_create(surface);
    paint_background(cr, layout);
    for (const LaidOutGauge &gauge : layout.gauges) {
        // The layout keeps lines that were not placed, along with their reasons; they have no
        // place in the picture.
        if (!gauge.line.placed) continue;
        if (!gauge.ours)
            draw_other(cr, gauge);
        else if (gauge.line.gauge == RADIO_GAUGE_NAME)
            draw_radio(cr, gauge, radio);
        else
            draw_invisible(cr, gauge);
    }
    cairo_destroy(cr);
    // The result is held back so that the surface is freed after a failed encoding too.
    bool encoded = encode_png(surface, png, error);
    cairo_surface_destroy(surface);
    return encoded;
}
