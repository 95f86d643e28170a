#include "bench/render_panel.h"

#include "bench/bench_panel.h"
#include "bench/face_renderer.h"
#include "bench/printable_text.h"
#include "bench/window_picture.h"

bool lay_out_panel(const std::string &panel_path, const std::string &window,
                   const std::string &module_path, WindowLayout &layout, std::string &error) {
    PanelCfg cfg;
    if (!read_panel_cfg(panel_path, cfg, error)) return false;
    std::string profile;
    if (!make_temporary_folder("panelbench-layout", profile, error)) return false;
    bool laid_out = false;
    {
        BenchPanel panel;
        if (open_bench_panel(panel, module_path, profile, error)) {
            OwnGaugeSize own_size = [&](const std::string &name, int &width, int &height) {
                GAUGEHDR *header = panel.host.find_gauge(name);
                if (!header) return false;
                // The host's face size: its first bitmap's, or the header's.
                GaugeInstance *gauge = place_or_set_up(panel, name);
                PIXPOINT size = gauge ? panel.host.face_size(*gauge)
                                      : PIXPOINT{static_cast<SINT32>(header->size_x_mm),
                                                 static_cast<SINT32>(header->size_y_mm)};
                width = size.x;
                height = size.y;
                return width > 0 && height > 0;
            };
            laid_out = lay_out_window(cfg, window, own_size, layout, error);
        }
    }
    remove_folder(profile);
    if (laid_out) convert_background(layout);
    return laid_out;
}

std::string placement_text(const WindowLayout &layout) {
    std::string text = printable_text(layout.name) + ", " + std::to_string(layout.width) + " x " +
                       std::to_string(layout.height) + ":\n";
    for (const LaidOutGauge &gauge : layout.gauges) {
        std::string line = gauge.line.key + " " + gauge.line.module + "!" + gauge.line.gauge;
        if (gauge.line.placed)
            line += " at " + std::to_string(gauge.line.x) + ", " + std::to_string(gauge.line.y) +
                    ", " + std::to_string(gauge.width) + " x " + std::to_string(gauge.height);
        else
            line += " not placed: " + gauge.line.why_not;
        text += "  " + printable_text(line) + "\n";
    }
    return text;
}
