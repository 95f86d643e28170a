#include "bench/radio_controls.h"

#include <climits>
#include <iterator>

namespace {

// The control's index among the radio's child areas, which RADIO_CONTROLS
// lists in table order; past them for no control.
size_t control_area(const std::string &name) {
    size_t area = 0;
    while (area < std::size(RADIO_CONTROLS) && name != RADIO_CONTROLS[area]) ++area;
    return area;
}

}  // namespace

bool radio_control_point(const PanelHost &host, const GaugeInstance &radio,
                         const std::string &name, int &x, int &y) {
    size_t index = control_area(name);
    if (index >= std::size(RADIO_CONTROLS) || index >= radio.areas.size()) return false;
    const MouseArea &area = radio.areas[index];
    // The point of the area nearest its centre that a press reaches it at.
    int centre_x = area.box.x + area.box.size_x / 2, centre_y = area.box.y + area.box.size_y / 2;
    long best = LONG_MAX;
    for (int py = area.box.y; py < area.box.y + area.box.size_y; ++py)
        for (int px = area.box.x; px < area.box.x + area.box.size_x; ++px) {
            long distance = long(px - centre_x) * (px - centre_x) + long(py - centre_y) * (py - centre_y);
            if (distance < best && host.area_at(radio, px, py) == &area) {
                best = distance;
                x = px;
                y = py;
            }
        }
    return best != LONG_MAX;
}

std::string radio_control_at(const PanelHost &host, const GaugeInstance &radio, int x, int y) {
    const MouseArea *pressed = host.area_at(radio, x, y);
    for (size_t area = 0; area < std::size(RADIO_CONTROLS); ++area)
        if (pressed && area < radio.areas.size() && pressed == &radio.areas[area])
            return RADIO_CONTROLS[area];
    return "";
}
