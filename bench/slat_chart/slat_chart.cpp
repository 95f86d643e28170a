#include "bench/slat_chart/slat_chart.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/display_font.h"
#include "bench/exact_number_text.h"
#include "bench/slat_chart/chart_room.h"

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
const double LABEL_GAP_PX = 2;     // and this far from every line and other text
const double MARK_GAP_PX = 4;      // a move's label from its dashed line
const double MOVE_SIZE_PX = 11;    // a move's words
const double STEP_SIZE_PX = 9;     // and its step, on the line below
const double STEP_LINE_PX = 12;

// The cairo context and the room its lines and texts have taken.
struct Canvas {
    cairo_t *cr;
    ChartRoom room;
};

// The ink of the text with its left end at x and its baseline at y.
ChartBox text_box(cairo_t *cr, double x, double y, const std::string &text, double size) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return {x + extents.x_bearing, y + extents.y_bearing, x + extents.x_bearing + extents.width,
            y + extents.y_bearing + extents.height};
}

double text_width(cairo_t *cr, const std::string &text, double size) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// Draws the text with its anchor at x (align 0: left end, 0.5: middle,
// 1: right end), moved where need be to stay inside the frame; the room
// it takes is taken.
void text_at(Canvas &canvas, double x, double y, const std::string &text, double size,
             double align = 0.0) {
    double width = text_width(canvas.cr, text, size);
    double left = x - width * align;
    left = std::min(left, CHART_WIDTH_PX - FRAME_MARGIN_PX - width);
    left = std::max(left, FRAME_MARGIN_PX);
    canvas.room.take(text_box(canvas.cr, left, y, text, size));
    cairo_move_to(canvas.cr, left, y);
    cairo_show_text(canvas.cr, text.c_str());
}

// A line of the current width, to be stroked with the path; the room it
// takes is taken.
void line(Canvas &canvas, double x1, double y1, double x2, double y2) {
    cairo_move_to(canvas.cr, x1, y1);
    cairo_line_to(canvas.cr, x2, y2);
    canvas.room.take_line(x1, y1, x2, y2, cairo_get_line_width(canvas.cr));
}

struct Strip {
    double top;
    double max_speed_kt;
    double x(double speed_kt) const {
        return PLOT_LEFT_PX + (PLOT_RIGHT_PX - PLOT_LEFT_PX) * speed_kt / max_speed_kt;
    }
    double y(bool deployed) const { return top + (deployed ? DEPLOYED_Y_PX : RETRACTED_Y_PX); }
    double mark_top() const { return y(true) - PATH_OFFSET_PX - 1; }
    double axis() const { return top + AXIS_Y_PX; }
};

double tick_spacing_kt(double max_speed_kt) {
    for (double spacing : {10.0, 20.0, 50.0, 100.0})
        if (max_speed_kt / spacing <= TICKS_AT_MOST) return spacing;
    return 200.0;
}

void draw_axes(Canvas &canvas, const Strip &strip, const std::string &label) {
    cairo_t *cr = canvas.cr;
    set_colour(cr, GRID);
    cairo_set_line_width(cr, 1);
    for (bool deployed : {true, false})
        line(canvas, PLOT_LEFT_PX, strip.y(deployed), PLOT_RIGHT_PX, strip.y(deployed));
    cairo_stroke(cr);
    set_colour(cr, INK);
    text_at(canvas, PLOT_LEFT_PX, strip.top + 18, label, 14);
    text_at(canvas, PLOT_LEFT_PX - 8, strip.y(true) + 4, "deployed", 11, 1.0);
    text_at(canvas, PLOT_LEFT_PX - 8, strip.y(false) + 4, "retracted", 11, 1.0);
    double axis = strip.axis();
    line(canvas, PLOT_LEFT_PX, axis, PLOT_RIGHT_PX, axis);
    double spacing = tick_spacing_kt(strip.max_speed_kt);
    for (double speed = 0; speed <= strip.max_speed_kt + 1e-9; speed += spacing) {
        line(canvas, strip.x(speed), axis, strip.x(speed), axis + 5);
        char tick[16];
        std::snprintf(tick, sizeof tick, "%.0f", speed);
        text_at(canvas, strip.x(speed), axis + 17, tick, 10, 0.5);
    }
    cairo_stroke(cr);
}

// One path, so that its corners join; the room of each run and step is
// taken.
void draw_sweep(Canvas &canvas, const Strip &strip, const std::vector<SweepPoint> &points,
                const Colour &colour, double offset) {
    if (points.empty()) return;
    cairo_t *cr = canvas.cr;
    set_colour(cr, colour);
    cairo_set_line_width(cr, 2);
    double run_x = strip.x(points[0].airspeed_kt);
    double y = strip.y(points[0].deployed) + offset;
    cairo_move_to(cr, run_x, y);
    for (size_t i = 1; i < points.size(); ++i) {
        double x = strip.x(points[i].airspeed_kt);
        double next_y = strip.y(points[i].deployed) + offset;
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x, next_y);
        if (next_y == y && i + 1 < points.size()) continue;
        canvas.room.take_line(run_x, y, x, y, 2);
        canvas.room.take_line(x, y, x, next_y, 2);
        run_x = x;
        y = next_y;
    }
    cairo_stroke(cr);
}

// A dashed line at the step where the slats moved, from the sweeps down
// to the axis.
void mark_move_line(Canvas &canvas, const Strip &strip, const SlatMove &move,
                    const Colour &colour) {
    if (!move.moved) return;
    double x = strip.x(move.at_kt);
    set_colour(canvas.cr, colour);
    cairo_set_line_width(canvas.cr, 1);
    double dashes[] = {4, 3};
    cairo_set_dash(canvas.cr, dashes, 2, 0);
    line(canvas, x, strip.mark_top(), x, strip.axis());
    cairo_stroke(canvas.cr);
    cairo_set_dash(canvas.cr, nullptr, 0, 0);
}

// A label of one or two lines of text, each with its left end and baseline.
struct LabelLine {
    std::string text;
    double size, left, baseline;
};

ChartBox label_box(cairo_t *cr, const std::vector<LabelLine> &lines) {
    ChartBox box = text_box(cr, lines[0].left, lines[0].baseline, lines[0].text, lines[0].size);
    for (const LabelLine &l : lines) box = box.joined(text_box(cr, l.left, l.baseline, l.text, l.size));
    return box;
}

// The label of a move beside its dashed line at x, at the first of these
// places where it crosses no line and no other text: between the sweeps
// on its own row, then on the other row, the preferred side of the line
// first (0: right, 1: left); then in one line above the sweeps, where no
// upright line reaches, or below them. The words give the threshold's
// exact value, the line below them the step.
void label_move(Canvas &canvas, const Strip &strip, const SlatMove &move, const Colour &colour,
                bool rising) {
    if (!move.moved) return;
    cairo_t *cr = canvas.cr;
    double x = strip.x(move.at_kt);
    std::string words = move_words(move, rising);
    std::string step = move.at_threshold() ? step_words(move) : "";
    std::string one_line = step.empty() ? words : words + " (" + step + ")";
    double upper = strip.y(true) + 16, lower = strip.y(false) - 22;
    struct Row {
        double baseline;
        bool two_lines;
    };
    const Row rows[] = {{rising ? lower : upper, true}, {rising ? upper : lower, true},
                        {strip.mark_top() - 7, false}, {strip.axis() - 5, false}};
    const double sides[] = {rising ? 0.0 : 1.0, rising ? 1.0 : 0.0};
    std::vector<std::vector<LabelLine>> places;
    for (const Row &row : rows) {
        for (double side : sides) {
            std::vector<LabelLine> lines;
            if (row.two_lines) {
                lines.push_back({words, MOVE_SIZE_PX, 0, row.baseline});
                if (!step.empty())
                    lines.push_back({step, STEP_SIZE_PX, 0, row.baseline + STEP_LINE_PX});
            } else {
                lines.push_back({one_line, MOVE_SIZE_PX, 0, row.baseline});
            }
            for (LabelLine &l : lines)
                l.left = side == 0 ? x + MARK_GAP_PX
                                   : x - MARK_GAP_PX - text_width(cr, l.text, l.size);
            places.push_back(lines);
        }
    }
    auto chosen = std::find_if(places.begin(), places.end(), [&](const auto &lines) {
        return canvas.room.free(label_box(cr, lines));
    });
    if (chosen == places.end()) chosen = places.begin();  // no place is free: the first
    set_colour(cr, colour);
    canvas.room.take(label_box(cr, *chosen));
    for (const LabelLine &l : *chosen) {
        cairo_set_font_size(cr, l.size);
        cairo_move_to(cr, l.left, l.baseline);
        cairo_show_text(cr, l.text.c_str());
    }
}

// What a sweep did where the slats did not move, in words.
void note_still_sweeps(Canvas &canvas, const Strip &strip, const BandSweep &sweep,
                       const SlatSweepSettings &settings) {
    std::string note;
    if (!sweep.retracted.moved) note = rising_text(sweep, settings);
    if (!sweep.deployed.moved) note += (note.empty() ? "" : "; ") + falling_text(sweep);
    if (note.empty()) return;
    set_colour(canvas.cr, INK);
    text_at(canvas, PLOT_RIGHT_PX, strip.top + 18, note, 11, 1.0);
}

std::string handle_text(const SlatSweepSettings &settings) {
    if (!settings.hold_handle) return "the gauge reads back its own position (the loop closed)";
    return "spoiler handle held at " + exact_number_text(settings.held_handle);
}

void draw_legend(Canvas &canvas, const SlatSweepSettings &settings) {
    cairo_t *cr = canvas.cr;
    set_colour(cr, INK);
    char title[160];
    std::snprintf(title, sizeof title,
                  "Slat position against airspeed (Becs), G force %g g (G_FORCE %g)",
                  settings.g_force, settings.g_force * ONE_G);
    text_at(canvas, PLOT_LEFT_PX, 26, title, 17);
    const struct {
        const char *text;
        const Colour &colour;
        double x;
    } entries[] = {{"speed rising  \u2192", RISING_COLOUR, PLOT_LEFT_PX},
                   {"speed falling  \u2190", FALLING_COLOUR, PLOT_LEFT_PX + 170}};
    for (const auto &entry : entries) {
        set_colour(cr, entry.colour);
        cairo_set_line_width(cr, 3);
        line(canvas, entry.x, 50, entry.x + 28, 50);
        cairo_stroke(cr);
        set_colour(cr, INK);
        text_at(canvas, entry.x + 36, 54, entry.text, 12);
    }
    text_at(canvas, PLOT_RIGHT_PX, 54, handle_text(settings), 12, 1.0);
}

double chart_height(size_t strips) { return HEADER_PX + strips * STRIP_PX + FOOTER_PX; }

void draw_chart(cairo_t *cr, const std::vector<BandSweep> &sweeps,
                const SlatSweepSettings &settings) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    release_fonts_at_exit();
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    Canvas canvas{cr, ChartRoom(CHART_WIDTH_PX, chart_height(sweeps.size()), FRAME_MARGIN_PX,
                                LABEL_GAP_PX)};
    draw_legend(canvas, settings);
    for (size_t i = 0; i < sweeps.size(); ++i) {
        const BandSweep &sweep = sweeps[i];
        Strip strip{HEADER_PX + i * STRIP_PX, settings.max_speed_kt};
        draw_axes(canvas, strip, flap_band_text(sweep.flaps));
        draw_sweep(canvas, strip, sweep.rising, RISING_COLOUR, -PATH_OFFSET_PX);
        draw_sweep(canvas, strip, sweep.falling, FALLING_COLOUR, PATH_OFFSET_PX);
        mark_move_line(canvas, strip, sweep.retracted, RISING_COLOUR);
        mark_move_line(canvas, strip, sweep.deployed, FALLING_COLOUR);
        note_still_sweeps(canvas, strip, sweep, settings);
        label_move(canvas, strip, sweep.retracted, RISING_COLOUR, true);
        label_move(canvas, strip, sweep.deployed, FALLING_COLOUR, false);
    }
    set_colour(cr, INK);
    double bottom = HEADER_PX + sweeps.size() * STRIP_PX;
    text_at(canvas, (PLOT_LEFT_PX + PLOT_RIGHT_PX) / 2, bottom + 12, "airspeed (knots, AIRSPEED)",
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
    double height = chart_height(sweeps.size());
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
