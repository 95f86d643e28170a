/*
 * Chooses one window of a parsed panel.cfg and works out its size, background and gauge boxes.
 * Gauge lines are first read and judged by their numbers alone, which is enough to choose the
 * window; the gauges' own sizes are asked for afterwards. The window's size comes from its keys,
 * then from the bitmap's aspect, and last from the reach of the placed gauges, so these steps must
 * keep their order. Bad sizes and colours end the layout with an error, while an unusable bitmap
 * only adds a warning.
 */
#include "bench/panel_cfg/window_layout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

#include "bench/bounded_list.h"

namespace {

const int GAUGE_NUMBERS_WITH_GAPS = 100;  // gauge00 to gauge99

// Needs at least one digit after the prefix and nothing but digits, which keeps `[Window Titles]`
// from counting as a window. `lower_name` must already be lower case.
bool numbered_section(const std::string &lower_name, const std::string &prefix) {
    if (lower_name.compare(0, prefix.size(), prefix) != 0 || lower_name.size() == prefix.size())
        return false;
    return std::all_of(lower_name.begin() + prefix.size(), lower_name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool is_window(const PanelSection &section) {
    std::string name = lower_case(section.name);
    return numbered_section(name, "window") || numbered_section(name, "vcockpit");
}

std::string two_digit_key(int number) {
    return number < 10 ? "gauge0" + std::to_string(number) : "gauge" + std::to_string(number);
}

bool is_ours(const GaugeLine &line) { return lower_case(line.module) == lower_case(OUR_MODULE_NAME); }

// A window's gauge lines: those read, by number, each marked placed or
// not, and what was wrong with each line that cannot be read, as
// "KEY: REASON" by its line number.
struct GaugeLines {
    std::vector<GaugeLine> read;
    std::vector<std::pair<int, std::string>> unreadable;
};

// Works in three steps: read the lines, reject misspelt and repeated numbers, then look for gaps
// from gauge100 on. Rejected lines stay in the list with their reason, so a caller must test
// `placed`.
GaugeLines read_gauge_lines(const PanelSection &section) {
    GaugeLines gauge_lines;
    std::vector<GaugeLine> &lines = gauge_lines.read;
    for (const PanelKey &key : section.keys) {
        GaugeLine line;
        if (!gauge_key_number(key.name, line.number)) continue;
        line.key = key.name;
        std::string why;
        if (parse_gauge_value(key.value, line, why))
            lines.push_back(line);
        else
            gauge_lines.unreadable.emplace_back(key.line, key.name + ": " + why);
    }
    // Stable, so lines with the same number stay in file order and the first in the file is the
    // one placed.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const GaugeLine &a, const GaugeLine &b) { return a.number < b.number; });
    // Holds the numbers already taken by a placed line. A misspelt key does not take its number:
    // with `gauge7` before `gauge07`, the second is still placed.
    std::set<int> read;
    for (GaugeLine &line : lines) {
        if (line.key != two_digit_key(line.number)) {
            line.placed = false;
            line.why_not = "the simulator reads " + two_digit_key(line.number) + ", not " + line.key;
        } else if (read.count(line.number)) {
            line.placed = false;
            line.why_not = line.key + " is given twice; the first is placed";
        } else {
            read.insert(line.number);
        }
    }
    // `next` stops at the first gap, so everything after it fails too: with 100, 101, 103 and 104,
    // both 103 and 104 are refused for want of gauge102.
    int next = GAUGE_NUMBERS_WITH_GAPS;
    for (GaugeLine &line : lines) {
        // Lines already refused are passed over, so a repeated gauge100 keeps its own reason and
        // does not disturb the run.
        if (!line.placed || line.number < GAUGE_NUMBERS_WITH_GAPS) continue;
        if (line.number == next) {
            ++next;
        } else {
            line.placed = false;
            line.why_not = "from gauge100 on the numbers run on without a gap, and there is no " +
                           two_digit_key(next);
        }
    }
    return gauge_lines;
}

// Goes by number and module name only. Whether the module has a gauge of that name is not asked
// until lay_out_window sizes the boxes.
bool places_our_gauge(const std::vector<GaugeLine> &lines) {
    return std::any_of(lines.begin(), lines.end(),
                       [](const GaugeLine &line) { return line.placed && is_ours(line); });
}

// Reads `key=W,H` (or `W` alone when `width_alone`); false with a message
// for anything else. Untouched when the key is not there.
bool read_size(const PanelCfg &cfg, const PanelSection &section, const char *key,
               bool width_alone, int &width, int &height, std::string &error) {
    const PanelKey *found = section.find(key);
    if (!found) return true;
    std::vector<int> numbers;
    // The values are range-checked only once they have parsed. Refusing 0 here leaves it free to
    // mean "not given" in the layout's width and height.
    if (!parse_whole_numbers(found->value, width_alone ? 1 : 2, 2, numbers) ||
        std::any_of(numbers.begin(), numbers.end(),
                    [](int n) { return n <= 0 || n > LARGEST_WINDOW_PX; })) {
        error = panel_message(cfg, found->line,
                              std::string("expected ") + key + "=WIDTH,HEIGHT" +
                                  (width_alone ? " or WIDTH" : "") + ", each from 1 to " +
                                  std::to_string(LARGEST_WINDOW_PX) + ", found '" +
                                  found->value + "'");
        return false;
    }
    width = numbers[0];
    // A height of 0 tells lay_out_window to work one out, from the bitmap or from the gauges.
    height = numbers.size() > 1 ? numbers[1] : 0;
    return true;
}

bool read_colour(const PanelCfg &cfg, const PanelSection &section, uint32_t &rgb,
                 std::string &error) {
    const PanelKey *found = section.find("background_color");
    if (!found) return true;
    std::vector<int> numbers;
    if (!parse_whole_numbers(found->value, 3, 3, numbers) ||
        std::any_of(numbers.begin(), numbers.end(), [](int n) { return n < 0 || n > 255; })) {
        error = panel_message(cfg, found->line,
                              "expected background_color=R,G,B, each from 0 to 255, found '" +
                                  found->value + "'");
        return false;
    }
    // Packed as 0xRRGGBB: 80,84,88 gives 0x505458. The range check keeps each part within its
    // eight bits.
    rgb = uint32_t(numbers[0]) << 16 | uint32_t(numbers[1]) << 8 | uint32_t(numbers[2]);
    return true;
}

void read_bitmap(const PanelCfg &cfg, const PanelSection &section, WindowLayout &layout) {
    const PanelKey *named = section.find("file_1024");
    // `file` is looked up only when the `file_1024` key is missing; an empty `file_1024=` means no
    // bitmap.
    if (!named) named = section.find("file");
    if (!named || named->value.empty()) return;
    // Empty when the path is a bare file name; joining the bitmap's name to it then gives that
    // name alone, relative to the working directory.
    std::string folder = std::filesystem::path(cfg.path).parent_path().string();
    std::string path = find_beside(folder, named->value);
    layout.bitmap_path = path.empty() ? (std::filesystem::path(folder) / named->value).string() : path;
    std::string why;
    if (path.empty())
        why = "the bitmap " + named->value + " is not there";
    else if (!read_background_bitmap(path, layout.bitmap, why))
        why = "the bitmap " + named->value + " cannot be read: " + why;
    else
        layout.has_bitmap = true;
    // Nothing is returned to the caller: `has_bitmap` stays false and the layout goes on with the
    // background colour.
    if (!why.empty())
        layout.warnings.push_back(
            panel_message(cfg, named->line, "warning: " + why + "; the window is drawn without it"));
}

// The gauge's box from its line and its own size.
bool size_gauge(LaidOutGauge &gauge, const OwnGaugeSize &own_size) {
    int own_width = UNSIZED_GAUGE_PX, own_height = UNSIZED_GAUGE_PX;
    // Another module's gauge keeps the square default. On false the box stays 0 by 0, and the
    // caller decides what becomes of the line.
    if (gauge.ours && !own_size(gauge.line.gauge, own_width, own_height)) return false;
    const GaugeLine &line = gauge.line;
    // The line's own numbers win. With a width alone, the height follows the own aspect: width 300
    // for a gauge of 600 by 200 gives 100, and another module's gauge comes out square. Rounding
    // never goes below 1, so a narrow gauge keeps some area. `own_width` is the divisor and must
    // not be 0.
    gauge.width = line.width != SIZE_NOT_GIVEN ? line.width : own_width;
    // A width of 0 with no height keeps the aspect: no area either.
    gauge.height = line.height != SIZE_NOT_GIVEN ? line.height
                   : line.width == 0            ? 0
                   : line.width != SIZE_NOT_GIVEN
                       ? std::max(1, static_cast<int>(std::lround(double(line.width) * own_height / own_width)))
                       : own_height;
    return true;
}

// The title that `titles`, the file's `[Window Titles]` section or null, gives
// the window, as the simulator's menu shows it; empty when it gives none.
// The callers find that section once: a file of thousands of windows is
// walked in one pass, not once a window.
std::string window_title(const PanelSection *titles, const PanelSection &window) {
    // The titles section uses window section names as its keys, and the parser stored those in
    // lower case, so the name is lowered to match.
    const PanelKey *title = titles ? titles->find(lower_case(window.name)) : nullptr;
    return title ? title->value : "";
}

// Every window by its section name, with its title where it has one.
std::string window_names(const PanelCfg &cfg) {
    std::vector<std::string> names;
    const PanelSection *titles = cfg.find("window titles");
    for (const PanelSection &section : cfg.sections) {
        if (!is_window(section)) continue;
        std::string title = window_title(titles, section);
        names.push_back(section.name + (title.empty() ? "" : " (" + title + ")"));
    }
    return names.empty() ? "none" : bounded_list(names);
}

// The window `name` names: a section of that name, or else the first
// whose title it is (any case, both).
const PanelSection *named_window(const PanelCfg &cfg, const std::string &name) {
    std::string wanted = lower_case(trimmed(name));
    // Section names get a full pass of their own before titles, so a window titled "Window02"
    // cannot hide the section Window02 further down.
    for (const PanelSection &section : cfg.sections)
        if (is_window(section) && lower_case(section.name) == wanted) return &section;
    const PanelSection *titles = cfg.find("window titles");
    for (const PanelSection &section : cfg.sections) {
        if (!is_window(section)) continue;
        std::string title = window_title(titles, section);
        // Without the empty test, a name of spaces alone, trimmed to nothing, would match the
        // first window that has no title.
        if (!title.empty() && lower_case(title) == wanted) return &section;
    }
    return nullptr;
}

// The first line that cannot be read, as FILE:LINE: KEY: REASON, and how
// many more there are.
std::string unreadable_lines_text(const PanelCfg &cfg,
                                  const std::vector<std::pair<int, std::string>> &unreadable) {
    // The list must not be empty. Three entries give the first one's message and "(and 2 more
    // lines that cannot be read)".
    std::string text = panel_message(cfg, unreadable[0].first, unreadable[0].second);
    if (unreadable.size() > 1)
        text += " (and " + std::to_string(unreadable.size() - 1) + " more line" +
                (unreadable.size() == 2 ? "" : "s") + " that cannot be read)";
    return text;
}

}  // namespace

bool lay_out_window(const PanelCfg &cfg, const std::string &window_name,
                    const OwnGaugeSize &own_size, WindowLayout &layout, std::string &error) {
    // Tested before any window is looked for, so a file with an alias is refused even when it has
    // windows of its own.
    const PanelSection *fltsim = cfg.find("fltsim");
    if (const PanelKey *alias = fltsim ? fltsim->find("alias") : nullptr) {
        error = panel_message(cfg, alias->line,
                              "this panel.cfg only points at the panel in the folder " +
                                  alias->value + " (alias=), which is not followed; give that "
                                  "folder's panel.cfg instead");
        return false;
    }
    // A line that cannot be read is not placed; the window is refused for
    // it only when nothing of ours is left to show, and then that line is
    // the likely cause.
    const PanelSection *chosen = nullptr;
    GaugeLines lines;
    if (!window_name.empty()) {
        chosen = named_window(cfg, window_name);
        if (!chosen) {
            error = cfg.path + ": there is no window " + window_name + "; the windows are " +
                    window_names(cfg);
            return false;
        }
        // A window asked for by name need not hold a gauge of ours: without unreadable lines it is
        // laid out all the same.
        lines = read_gauge_lines(*chosen);
        if (!lines.unreadable.empty() && !places_our_gauge(lines.read)) {
            error = unreadable_lines_text(cfg, lines.unreadable);
            return false;
        }
    } else {
        std::vector<std::pair<int, std::string>> unreadable;  // of every window, none of ours placed
        for (const PanelSection &section : cfg.sections) {
            if (!is_window(section)) continue;
            GaugeLines section_lines = read_gauge_lines(section);
            if (places_our_gauge(section_lines.read)) {
                // Points into `cfg`, which stays unchanged during the call. Unreadable lines
                // gathered from the windows before this one are dropped, and only the chosen
                // window's become warnings.
                chosen = &section;
                lines = section_lines;
                break;
            }
            unreadable.insert(unreadable.end(), section_lines.unreadable.begin(),
                              section_lines.unreadable.end());
        }
        if (!chosen) {
            // Unreadable lines are the more useful message, since one of them may be the gauge
            // that was looked for.
            error = !unreadable.empty() ? unreadable_lines_text(cfg, unreadable)
                                        : cfg.path + ": no window places a TaveloGau gauge (windows: " +
                                              window_names(cfg) + ")";
            return false;
        }
    }

    // Cleared only once a window is chosen: an earlier failure leaves the caller's layout as it
    // was, a later one leaves it partly filled.
    layout = WindowLayout{};
    layout.name = chosen->name;
    layout.virtual_cockpit = numbered_section(lower_case(chosen->name), "vcockpit");
    if (const PanelKey *texture = chosen->find("texture")) layout.texture = texture->value;
    if (!read_size(cfg, *chosen, "size_mm", true, layout.width, layout.height, error)) return false;
    // Read second so that it overrides size_mm, both width and height. A malformed size_mm is
    // still an error even when pixel_size is good.
    if (layout.virtual_cockpit &&
        !read_size(cfg, *chosen, "pixel_size", false, layout.width, layout.height, error))
        return false;
    if (!read_colour(cfg, *chosen, layout.colour_rgb, error)) return false;
    if (!layout.virtual_cockpit) read_bitmap(cfg, *chosen, layout);
    for (const auto &[line, why] : lines.unreadable)
        layout.warnings.push_back(panel_message(cfg, line, "warning: " + why + "; the gauge is not placed"));
    // Has to follow read_bitmap, which fills in the proportions. A width of 1000 with a bitmap of
    // 800 by 600 gives a height of 750.
    if (layout.width > 0 && layout.height == 0 && layout.has_bitmap)
        layout.height = std::max(1, static_cast<int>(std::lround(
                                        double(layout.width) * layout.bitmap.height / layout.bitmap.width)));

    // Starting at 1 gives a window without placed gauges a space of at least one pixel each way.
    int reach_x = 1, reach_y = 1;
    for (const GaugeLine &line : lines.read) {
        LaidOutGauge gauge{line, 0, 0, is_ours(line)};
        // size_gauge comes first in the test so that lines already refused get their box as well.
        // They keep their earlier reason, because only a line still placed is changed here.
        if (!size_gauge(gauge, own_size) && gauge.line.placed) {
            gauge.line.placed = false;
            gauge.line.why_not = std::string(OUR_MODULE_NAME) + " has no gauge " + line.gauge;
        }
        // Tested again because the step above may just have refused the line; refused gauges must
        // not stretch the space.
        if (gauge.line.placed) {
            reach_x = std::max(reach_x, gauge.line.x + gauge.width);
            reach_y = std::max(reach_y, gauge.line.y + gauge.height);
        }
        layout.gauges.push_back(gauge);
    }
    // Each side is filled in separately, so a given width stays while the height comes from the
    // gauges. Boxes at x 100 and 350, of widths 300 and 100, reach 450. Beyond the cap, gauges
    // stick out of the space.
    if (layout.width == 0) layout.width = std::min(reach_x, LARGEST_WINDOW_PX);
    if (layout.height == 0) layout.height = std::min(reach_y, LARGEST_WINDOW_PX);
    return true;
}
