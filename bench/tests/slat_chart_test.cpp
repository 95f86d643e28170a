// The slat chart: its file format by the name's ending, and every label
// inside the frame, clear of every line and of the other labels, at
// extreme options and at every G force a pilot meets, read off the SVG's
// glyphs and paths.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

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
    void add(double x, double y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// The SVG as cairo writes it, read tag by tag: a tag's text from its '<'
// to its '>', empty when there is no further tag of that name.
std::string next_tag(const std::string &svg, const std::string &name, size_t &at) {
    size_t start = svg.find("<" + name + " ", at);
    if (start == std::string::npos) {
        at = std::string::npos;
        return "";
    }
    size_t close = svg.find('>', start);
    at = close;
    return svg.substr(start, close - start + 1);
}

std::string attribute(const std::string &tag, const std::string &name) {
    size_t start = tag.find(" " + name + "=\"");
    if (start == std::string::npos) return "";
    start += name.size() + 3;
    return tag.substr(start, tag.find('"', start) - start);
}

// A path's commands and numbers, as the words between its blanks.
std::vector<std::string> path_words(const std::string &d) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < d.size()) {
        size_t end = d.find(' ', at);
        if (end == std::string::npos) end = d.size();
        if (end > at) words.push_back(d.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

bool is_number(const std::string &word) { return word[0] == '-' || std::isdigit(word[0]); }

// Each glyph's outline box, from the coordinate pairs of its path.
std::map<std::string, Box> glyph_boxes(const std::string &svg) {
    std::map<std::string, Box> boxes;
    size_t at = 0;
    for (std::string symbol = next_tag(svg, "symbol", at); !symbol.empty();
         symbol = next_tag(svg, "symbol", at)) {
        Box &box = boxes[attribute(symbol, "id")];
        std::vector<double> pair;
        for (const std::string &word : path_words(attribute(next_tag(svg, "path", at), "d"))) {
            if (!is_number(word)) continue;
            pair.push_back(std::stod(word));
            if (pair.size() < 2) continue;
            box.add(pair[0], pair[1]);
            pair.clear();
        }
    }
    return boxes;
}

struct Frame {
    double width, height;
};

Frame frame_of(const std::string &svg) {
    size_t at = 0;
    std::vector<std::string> words = path_words(attribute(next_tag(svg, "svg", at), "viewBox"));
    if (words.size() != 4) return {0, 0};
    return {std::stod(words[2]), std::stod(words[3])};
}

// A stroked straight line of the chart, its width included.
struct Segment {
    Box box;
    std::string path;  // the path it is on, for the message
};

// The straight lines of every stroked path ("M x y L x y ...").
std::vector<Segment> stroked_segments(const std::string &svg) {
    std::vector<Segment> segments;
    static const std::string STROKED = "fill:none;stroke-width:";
    size_t at = 0;
    for (std::string path = next_tag(svg, "path", at); !path.empty(); path = next_tag(svg, "path", at)) {
        std::string style = attribute(path, "style");
        if (style.rfind(STROKED, 0) != 0) continue;
        double half = std::stod(style.substr(STROKED.size())) / 2;
        std::string d = attribute(path, "d");
        std::vector<std::string> words = path_words(d);
        double x = 0, y = 0;
        for (size_t i = 0; i + 2 < words.size(); i += 3) {
            double to_x = std::stod(words[i + 1]), to_y = std::stod(words[i + 2]);
            if (words[i] == "L") {
                Box box;
                box.add(std::min(x, to_x) - half, std::min(y, to_y) - half);
                box.add(std::max(x, to_x) + half, std::max(y, to_y) + half);
                segments.push_back({box, d.substr(0, 60)});
            }
            x = to_x;
            y = to_y;
        }
    }
    return segments;
}

// A line of text as drawn: the glyphs of one group on one baseline.
struct Label {
    Box box;
    double x, y;  // its first glyph's place
};

std::vector<Label> text_labels(const std::string &svg, const std::map<std::string, Box> &glyphs) {
    std::vector<Label> labels;
    static const std::string GROUP = "<g style=\"fill:", GROUP_END = "</g>";
    for (size_t at = svg.find(GROUP); at != std::string::npos; at = svg.find(GROUP, at)) {
        size_t close = svg.find(GROUP_END, at);
        std::string uses = svg.substr(at, close - at);
        at = close;
        bool first = true;  // a group is one text; a new baseline starts another
        size_t in = 0;
        for (std::string use = next_tag(uses, "use", in); !use.empty(); use = next_tag(uses, "use", in)) {
            auto found = glyphs.find(attribute(use, "xlink:href").substr(1));
            if (found == glyphs.end() || found->second.left > found->second.right) continue;
            const Box &glyph = found->second;
            double x = std::stod(attribute(use, "x")), y = std::stod(attribute(use, "y"));
            if (first || labels.back().y != y) {
                labels.push_back({Box(), x, y});
                first = false;
            }
            labels.back().box.add(x + glyph.left, y + glyph.top);
            labels.back().box.add(x + glyph.right, y + glyph.bottom);
        }
    }
    return labels;
}

bool overlap(const Box &a, const Box &b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct ChartCase {
    double g_force;
    std::vector<double> flaps;
    double held_handle;  // NAN: the loop closed
    double max_speed_kt;
    double step_kt;
    std::string name;
};

class SlatChartFrameTest : public BenchPanelTest {
protected:
    // Draws the case's chart and checks every label against the frame, the
    // lines and the other labels.
    void expect_labels_clear(const ChartCase &c) {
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
        std::map<std::string, Box> glyphs = glyph_boxes(svg);
        ASSERT_FALSE(glyphs.empty());
        std::vector<Label> labels = text_labels(svg, glyphs);
        std::vector<Segment> segments = stroked_segments(svg);
        EXPECT_GE(labels.size(), 9u) << "the title, the legend, a strip's labels, the axis's";
        EXPECT_GE(segments.size(), 5u) << "the legend's lines, a strip's grid and axis";
        for (size_t i = 0; i < labels.size(); ++i) {
            const Label &label = labels[i];
            std::string where = "the label at " + std::to_string(label.x) + "," + std::to_string(label.y);
            EXPECT_GE(label.box.left, 0) << where;
            EXPECT_LE(label.box.right, frame.width) << where;
            EXPECT_GE(label.box.top, 0) << where;
            EXPECT_LE(label.box.bottom, frame.height) << where;
            for (const Segment &segment : segments)
                EXPECT_FALSE(overlap(label.box, segment.box))
                    << where << " crosses the line " << segment.path;
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(label.box, labels[j].box))
                    << where << " overlaps the one at " << labels[j].x << "," << labels[j].y;
        }
        EXPECT_EQ(svg.find("-1.0 kt"), std::string::npos);
    }
};

TEST_F(SlatChartFrameTest, EveryLabelLiesInsideTheFrameClearOfEveryLineAndOtherLabel) {
    static const ChartCase EXTREMES[] = {
        {1, {0, 4500, 12000}, NAN, 120, 0.1, "defaults"},
        {100, {-1e300, 9000, 3e303, 1e-300, 8999.999999, 9000.000001}, NAN, 1000, 5,
         "100 g to 1000 kt, six bands of extreme flap values"},
        {1, {12000}, NAN, 57, 0.1, "the retraction at the right edge"},
        {0.0001, {0}, NAN, 10, 0.01, "thresholds just off the left edge"},
        {1, {12000}, 1.2, 56.8, 0.1, "held out: both moves at the right edge"},
        {0, {0}, -1e300, 0.05, 0.01, "nothing moves: the words, a held handle far off"},
        {1, {0, 4500, 12000}, 1.0, 120, 0.1, "held at 1: both moves at the ends"},
    };
    for (const ChartCase &c : EXTREMES) expect_labels_clear(c);
    // Every band at G forces from 0.5 to 4 g, where the two moves come
    // close and part again, on the default sweep and a short one.
    for (double max_speed_kt : {120.0, 80.0})
        for (int hundredths = 50; hundredths <= 400; hundredths += max_speed_kt > 100 ? 5 : 10) {
            char name[48];
            std::snprintf(name, sizeof name, "%.2f g up to %.0f kt", hundredths / 100.0,
                          max_speed_kt);
            expect_labels_clear(
                {hundredths / 100.0, {0, 4500, 12000}, NAN, max_speed_kt, 0.1, name});
        }
}

}  // namespace
