/*
 * Works out where the gauges of one panel.cfg window land and describes the result as text. Gauge
 * sizes come from the module itself, loaded for a moment on a panel of its own; the window layout
 * then looks them up by gauge name. A caller that already holds the sizes can lay out windows
 * without loading the module again.
 */
#include "bench/render_panel.h"

#include "bench/bench_panel.h"
#include "bench/face_renderer.h"
#include "bench/printable_text.h"
#include "bench/window_picture.h"

#include <tuple>

bool learn_gauge_sizes(const std::string &module_path, GaugeSizes &sizes, std::string &error) {
    // Cleared first, so a failure leaves an empty map and not sizes from an earlier module.
    sizes.clear();
    std::string profile;
    if (!make_temporary_folder("panelbench-layout", profile, error)) return false;
    bool learnt = false;
    {
        // The inner block destroys the panel before its profile folder is removed below.
        BenchPanel panel;
        if (open_bench_panel(panel, module_path, profile, error)) {
            for (GAUGEHDR *header : panel.host.linkage().gauge_header_ptr) {
                // A null pointer ends the module's header table; a header without a name is merely
                // skipped.
                if (!header) break;
                if (!header->gauge_name) continue;
                // The host's face size: its first bitmap's, or the header's.
                GaugeInstance *gauge = place_or_set_up(panel, header->gauge_name);
                PIXPOINT size = gauge ? panel.host.face_size(*gauge)
                                      : PIXPOINT{static_cast<SINT32>(header->size_x_mm),
                                                 static_cast<SINT32>(header->size_y_mm)};
                // A gauge without a positive width and height gets no entry, so the layout's
                // lookup answers false for it.
                if (size.x > 0 && size.y > 0) sizes[header->gauge_name] = {size.x, size.y};
            }
            // Success means the module was opened, even if some gauges gave no size.
            learnt = true;
        }
    }
    // Reached whether or not the module opened, so the temporary folder does not outlast the call.
    remove_folder(profile);
    return learnt;
}

bool lay_out_panel(const std::string &panel_path, const std::string &window,
                   const GaugeSizes &sizes, WindowLayout &layout, std::string &error) {
    PanelCfg cfg;
    if (!read_panel_cfg(panel_path, cfg, error)) return false;
    // Answers false for a name not in the map and leaves width and height untouched.
    OwnGaugeSize own_size = [&sizes](const std::string &name, int &width, int &height) {
        auto found = sizes.find(name);
        if (found == sizes.end()) return false;
        std::tie(width, height) = found->second;
        return true;
    };
    if (!lay_out_window(cfg, window, own_size, layout, error)) return false;
    // Done only once the layout has succeeded, as it works on the background the layout holds.
    convert_background(layout);
    return true;
}

bool lay_out_panel(const std::string &panel_path, const std::string &window,
                   const std::string &module_path, WindowLayout &layout, std::string &error) {
    GaugeSizes sizes;
    // The && stops at the first failure, so `error` keeps the reason the module gave.
    return learn_gauge_sizes(module_path, sizes, error) &&
           lay_out_panel(panel_path, window, sizes, layout, error);
}

std::string placement_text(const WindowLayout &layout) {
    std::string text = printable_text(layout.name) + ", " + std::to_string(layout.width) + " x " +
                       std::to_string(layout.height) + ":\n";
    for (const LaidOutGauge &gauge : layout.gauges) {
        std::string line = gauge.line.key + " " + gauge.line.module + "!" + gauge.line.gauge;
        // Position and size are written for placed gauges only; the others give their reason
        // instead.
        if (gauge.line.placed)
            line += " at " + std::to_string(gauge.line.x) + ", " + std::to_string(gauge.line.y) +
                    ", " + std::to_string(gauge.width) + " x " + std::to_string(gauge.height) +
                    (gauge.ours && gauge.line.gauge == RADIO_GAUGE_NAME && (gauge.width == 0 || gauge.height == 0)
                         ? ", without a face: no area to draw it in"
                         : "");
        else
            line += " not placed: " + gauge.line.why_not;
        // Escaping the finished line covers the key, module, gauge name and reason at once; the
        // newline is added after it, or it would be escaped too.
        text += "  " + printable_text(line) + "\n";
    }
    return text;
}
