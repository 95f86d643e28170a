#include "bench/slat_chart/slat_chart.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/display_font.h"

namespace {

const double CHART_WIDTH_PX = 860;
const double HEADER_PX = 78;
const double STRIP_PX = 170;
const double FOOTER_PX = 34;
const double PLOT_LEFT_PX = 96;
const double PLOT_RIGHT_PX = 830;
const double DEPLOYED_Y_PX = 46;   // within a strip
const double RETRACTED_Y_PX = 112;
const double AXIS_Y_PX = 136;
const double PATH_OFFSET_PX = 3;  // keeps the two sweeps apart where they agree
const double TICKS_AT_MOST = 12;

struct Colour {
    double r, g, b;
};
const Colour RISING_COLOUR = {0.12, 0.38, 0.75};
const Colour FALLING_COLOUR = {0.85, 0.33, 0.10};
const Colour INK = {0.15, 0.15, 0.15};
const Colour GRID = {0.85, 0.85, 0.85};

void set_colour(cairo_t *cr, const Colour &colour) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
}

const double FRAME_MARGIN_PX = 6;  // every label keeps this far inside the frame

// Draws the text with its anchor at x (align 0: left end, 0.5: middle,
// 1: right end), moved where need be to stay inside the frame.
void text_at(cairo_t *cr, double x, double y, const std::string &text, double size,
             double align = 0.0) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    double left = x - extents.x_advance * align;
    left = std::min(left, CHART_WIDTH_PX - FRAME_MARGIN_PX - extents.x_advance);
    left = std::max(left, FRAME_MARGIN_PX);
    cairo_move_to(cr, left, y);
    cairo_show_text(cr, text.c_str());
}

struct Strip {
    double top;
    double max_speed_kt;
    double x(double speed_kt) const {
        return PLOT_LEFT_PX + (PLOT_RIGHT_PX - PLOT_LEFT_PX) * speed_kt / max_speed_kt;
    }
    double y(bool deployed) const { return top + (deployed ? DEPLOYED_Y_PX : RETRACTED_Y_PX); }
};

double tick_spacing_kt(double max_speed_kt) {
    for (double spacing : {10.0, 20.0, 50.0, 100.0})
        if (max_speed_kt / spacing <= TICKS_AT_MOST) return spacing;
    return 200.0;
}

void draw_axes(cairo_t *cr, const Strip &strip, const std::string &label) {
    set_colour(cr, GRID);
    cairo_set_line_width(cr, 1);
    for (bool deployed : {true, false}) {
        cairo_move_to(cr, PLOT_LEFT_PX, strip.y(deployed));
        cairo_line_to(cr, PLOT_RIGHT_PX, strip.y(deployed));
    }
    cairo_stroke(cr);
    set_colour(cr, INK);
    text_at(cr, PLOT_LEFT_PX, strip.top + 18, label, 14);
    text_at(cr, PLOT_LEFT_PX - 8, strip.y(true) + 4, "deployed", 11, 1.0);
    text_at(cr, PLOT_LEFT_PX - 8, strip.y(false) + 4, "retracted", 11, 1.0);
    double axis = strip.top + AXIS_Y_PX;
    cairo_move_to(cr, PLOT_LEFT_PX, axis);
    cairo_line_to(cr, PLOT_RIGHT_PX, axis);
    double spacing = tick_spacing_kt(strip.max_speed_kt);
    for (double speed = 0; speed <= strip.max_speed_kt + 1e-9; speed += spacing) {
        cairo_move_to(cr, strip.x(speed), axis);
        cairo_line_to(cr, strip.x(speed), axis + 5);
        char tick[16];
        std::snprintf(tick, sizeof tick, "%.0f", speed);
        text_at(cr, strip.x(speed), axis + 17, tick, 10, 0.5);
    }
    cairo_stroke(cr);
}

void draw_sweep(cairo_t *cr, const Strip &strip, const std::vector<SweepPoint> &points,
                const Colour &colour, double offset) {
    if (points.empty()) return;
    set_colour(cr, colour);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, strip.x(points[0].airspeed_kt), strip.y(points[0].deployed) + offset);
    for (size_t i = 1; i < points.size(); ++i) {
        double x = strip.x(points[i].airspeed_kt);
        cairo_line_to(cr, x, strip.y(points[i - 1].deployed) + offset);
        cairo_line_to(cr, x, strip.y(points[i].deployed) + offset);
    }
    cairo_stroke(cr);
}

double text_width(cairo_t *cr, const std::string &text, double size) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// A dashed line at the step where the slats moved, labelled on the side
// `align` asks for (0: to its right, 1: to its left), or on the other side
// where the frame has no room for it, with the threshold's exact value and
// the step.
void mark_move(cairo_t *cr, const Strip &strip, const SlatMove &move, const Colour &colour,
               bool rising, double label_y, double align) {
    if (!move.moved) return;
    double x = strip.x(move.at_kt);
    set_colour(cr, colour);
    cairo_set_line_width(cr, 1);
    double dashes[] = {4, 3};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, x, strip.top + DEPLOYED_Y_PX - 12);
    cairo_line_to(cr, x, strip.top + AXIS_Y_PX);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    std::string label = move_words(move, rising);
    std::string step = move.at_threshold() ? step_words(move) : "";
    double width = std::max(text_width(cr, label, 11), text_width(cr, step, 9));
    if (align == 0 && x + 4 + width > CHART_WIDTH_PX - FRAME_MARGIN_PX) align = 1;
    else if (align == 1 && x - 4 - width < FRAME_MARGIN_PX) align = 0;
    double label_x = x + (align > 0 ? -4 : 4);
    text_at(cr, label_x, label_y, label, 11, align);
    if (!step.empty()) text_at(cr, label_x, label_y + 12, step, 9, align);
}

// What a sweep did where the slats did not move, in words.
void note_still_sweeps(cairo_t *cr, const Strip &strip, const BandSweep &sweep,
                       const SlatSweepSettings &settings) {
    std::string note;
    if (!sweep.retracted.moved) note = rising_text(sweep, settings);
    if (!sweep.deployed.moved) note += (note.empty() ? "" : "; ") + falling_text(sweep);
    if (note.empty()) return;
    set_colour(cr, INK);
    text_at(cr, PLOT_RIGHT_PX, strip.top + 18, note, 11, 1.0);
}

std::string handle_text(const SlatSweepSettings &settings) {
    if (!settings.hold_handle) return "the gauge reads back its own position (the loop closed)";
    char text[96];
    std::snprintf(text, sizeof text, "spoiler handle held at %g", settings.held_handle);
    return text;
}

void draw_legend(cairo_t *cr, const SlatSweepSettings &settings) {
    set_colour(cr, INK);
    char title[160];
    std::snprintf(title, sizeof title,
                  "Slat position against airspeed (Becs), G force %g g (G_FORCE %g)",
                  settings.g_force, settings.g_force * G_FORCE_PER_G);
    text_at(cr, PLOT_LEFT_PX, 26, title, 17);
    const struct {
        const char *text;
        const Colour &colour;
        double x;
    } entries[] = {{"speed rising  \u2192", RISING_COLOUR, PLOT_LEFT_PX},
                   {"speed falling  \u2190", FALLING_COLOUR, PLOT_LEFT_PX + 170}};
    for (const auto &entry : entries) {
        set_colour(cr, entry.colour);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, entry.x, 50);
        cairo_line_to(cr, entry.x + 28, 50);
        cairo_stroke(cr);
        set_colour(cr, INK);
        text_at(cr, entry.x + 36, 54, entry.text, 12);
    }
    text_at(cr, PLOT_RIGHT_PX, 54, handle_text(settings), 12, 1.0);
}

void draw_chart(cairo_t *cr, const std::vector<BandSweep> &sweeps,
                const SlatSweepSettings &settings) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    release_fonts_at_exit();
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    draw_legend(cr, settings);
    for (size_t i = 0; i < sweeps.size(); ++i) {
        const BandSweep &sweep = sweeps[i];
        Strip strip{HEADER_PX + i * STRIP_PX, settings.max_speed_kt};
        draw_axes(cr, strip, flap_band_text(sweep.flaps));
        draw_sweep(cr, strip, sweep.rising, RISING_COLOUR, -PATH_OFFSET_PX);
        draw_sweep(cr, strip, sweep.falling, FALLING_COLOUR, PATH_OFFSET_PX);
        mark_move(cr, strip, sweep.retracted, RISING_COLOUR, true, strip.y(false) - 24, 0.0);
        mark_move(cr, strip, sweep.deployed, FALLING_COLOUR, false, strip.y(true) + 20, 1.0);
        note_still_sweeps(cr, strip, sweep, settings);
    }
    set_colour(cr, INK);
    double bottom = HEADER_PX + sweeps.size() * STRIP_PX;
    text_at(cr, (PLOT_LEFT_PX + PLOT_RIGHT_PX) / 2, bottom + 12, "airspeed (knots, AIRSPEED)",
            12, 0.5);
}

cairo_status_t append_to_string(void *closure, const unsigned char *data, unsigned int length) {
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool chart_is_png(const std::string &path, bool &known) {
    auto ends_with = [&](const char *ending) {
        std::string tail = ending;
        return path.size() > tail.size() &&
               path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    known = ends_with(".png") || ends_with(".svg");
    return ends_with(".png");
}

bool draw_slat_chart(const std::vector<BandSweep> &sweeps, const SlatSweepSettings &settings,
                     bool as_png, std::string &bytes, std::string &error) {
    double height = HEADER_PX + sweeps.size() * STRIP_PX + FOOTER_PX;
    bytes.clear();
    cairo_surface_t *surface =
        as_png ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(CHART_WIDTH_PX),
                                            static_cast<int>(height))
               : cairo_svg_surface_create_for_stream(append_to_string, &bytes, CHART_WIDTH_PX,
                                                     height);
    cairo_t *cr = cairo_create(surface);
    draw_chart(cr, sweeps, settings);
    cairo_destroy(cr);
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    if (as_png) status = cairo_surface_write_to_png_stream(surface, append_to_string, &bytes);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot draw the slat chart: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}
