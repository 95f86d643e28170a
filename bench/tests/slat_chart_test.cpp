// The slat chart: its file format by the name's ending, and every label
// inside the frame at extreme options, read off the SVG's glyphs.
#include <cmath>
#include <map>
#include <regex>

#include "bench/slat_chart/slat_chart.h"
#include "bench/tests/bench_panel_fixture.h"

namespace {

TEST(SlatChartTest, ChartFileEndingPicksTheFormat) {
    struct Ending {
        const char *path;
        bool known, png;
    };
    static const Ending ENDINGS[] = {
        {"slats.svg", true, false}, {"out/slats.png", true, true}, {"slats.pdf", false, false},
        {".png", false, false}};
    for (const Ending &e : ENDINGS) {
        SCOPED_TRACE(e.path);
        bool known = false;
        EXPECT_EQ(chart_is_png(e.path, known), e.png);
        EXPECT_EQ(known, e.known);
    }
}

struct Box {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
};

// Each glyph's outline box, from the coordinate pairs of its path.
std::map<std::string, Box> glyph_boxes(const std::string &svg) {
    std::map<std::string, Box> boxes;
    static const std::regex SYMBOL(R"re(<symbol[^>]*id="([^"]+)">\s*<path[^>]* d="([^"]*)")re");
    static const std::regex NUMBER(R"re(-?[0-9.]+)re");
    for (std::sregex_iterator it(svg.begin(), svg.end(), SYMBOL), end; it != end; ++it) {
        Box &box = boxes[(*it)[1]];
        std::string path = (*it)[2];
        bool is_x = true;
        for (std::sregex_iterator n(path.begin(), path.end(), NUMBER); n != end; ++n) {
            double value = std::stod(n->str());
            if (is_x) {
                box.left = std::min(box.left, value);
                box.right = std::max(box.right, value);
            } else {
                box.top = std::min(box.top, value);
                box.bottom = std::max(box.bottom, value);
            }
            is_x = !is_x;
        }
    }
    return boxes;
}

struct Frame {
    double width, height;
};

Frame frame_of(const std::string &svg) {
    std::smatch found;
    static const std::regex VIEW_BOX(R"re(viewBox="0 0 ([0-9.]+) ([0-9.]+)")re");
    if (!std::regex_search(svg, found, VIEW_BOX)) return {0, 0};
    return {std::stod(found[1]), std::stod(found[2])};
}

struct ExtremeCase {
    double g_force;
    std::vector<double> flaps;
    double held_handle;  // NAN: the loop closed
    double max_speed_kt;
    double step_kt;
    const char *name;
};

class SlatChartFrameTest : public BenchPanelTest {};

TEST_F(SlatChartFrameTest, EveryGlyphOfEveryLabelLiesInsideTheFrame) {
    static const ExtremeCase CASES[] = {
        {1, {0, 4500, 12000}, NAN, 120, 0.1, "defaults"},
        {100, {-1e300, 9000, 3e303, 1e-300, 8999.999999, 9000.000001}, NAN, 1000, 5,
         "100 g to 1000 kt, six bands of extreme flap values"},
        {1, {12000}, NAN, 57, 0.1, "the retraction at the right edge"},
        {0.0001, {0}, NAN, 10, 0.01, "thresholds just off the left edge"},
        {1, {12000}, 1.2, 56.8, 0.1, "held out: both moves at the right edge"},
        {0, {0}, -1e300, 0.05, 0.01, "nothing moves: the words, a held handle far off"},
    };
    for (const ExtremeCase &c : CASES) {
        SCOPED_TRACE(c.name);
        SlatSweepSettings settings;
        settings.g_force = c.g_force;
        settings.flaps = c.flaps;
        settings.hold_handle = !std::isnan(c.held_handle);
        settings.held_handle = c.held_handle;
        settings.max_speed_kt = c.max_speed_kt;
        settings.step_kt = c.step_kt;
        std::vector<BandSweep> sweeps;
        std::string error, svg;
        ASSERT_TRUE(sweep_slats(panel, settings, sweeps, error)) << error;
        ASSERT_TRUE(draw_slat_chart(sweeps, settings, false, svg, error)) << error;
        Frame frame = frame_of(svg);
        ASSERT_GT(frame.width, 0);
        std::map<std::string, Box> boxes = glyph_boxes(svg);
        ASSERT_FALSE(boxes.empty());
        static const std::regex USE(R"re(<use xlink:href="#([^"]+)" x="([-0-9.]+)" y="([-0-9.]+)")re");
        size_t glyphs = 0;
        for (std::sregex_iterator it(svg.begin(), svg.end(), USE), end; it != end; ++it) {
            const Box &box = boxes[(*it)[1]];
            if (box.left > box.right) continue;  // a blank: no outline
            double x = std::stod((*it)[2]), y = std::stod((*it)[3]);
            ++glyphs;
            EXPECT_GE(x + box.left, 0) << "glyph at " << x << "," << y;
            EXPECT_LE(x + box.right, frame.width) << "glyph at " << x << "," << y;
            EXPECT_GE(y + box.top, 0) << "glyph at " << x << "," << y;
            EXPECT_LE(y + box.bottom, frame.height) << "glyph at " << x << "," << y;
        }
        EXPECT_GT(glyphs, 100u) << "the chart's labels are there";
        EXPECT_EQ(svg.find("-1.0 kt"), std::string::npos);
    }
}

}  // namespace
