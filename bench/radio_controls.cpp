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

// Each control's step from the keyboard: a drag one past its threshold,
// along x or y; none for store, which takes a click.
struct ControlStep {
    const char *name;
    int step_px;
    bool vertical;
};
const ControlStep CONTROL_STEPS[] = {
    {"outer",    KNOB_DRAG_PX,     false},
    {"inner",    KNOB_DRAG_PX,     false},
    {"selector", SELECTOR_DRAG_PX, false},
    {"store",    0,                false},
    {"power",    POWER_DRAG_PX,    true},
};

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

std::vector<RadioControlPlace> radio_control_places(const PanelHost &host, const GaugeInstance &radio) {
    std::vector<RadioControlPlace> places;
    for (const ControlStep &control : CONTROL_STEPS) {
        RadioControlPlace place{control.name, {}, 0, 0, control.step_px, control.vertical};
        if (!radio_control_point(host, radio, control.name, place.press_x, place.press_y)) continue;
        place.box = radio.areas[control_area(control.name)].box;
        places.push_back(place);
    }
    return places;
}

std::string radio_control_at(const PanelHost &host, const GaugeInstance &radio, int x, int y) {
    const MouseArea *pressed = host.area_at(radio, x, y);
    for (size_t area = 0; area < std::size(RADIO_CONTROLS); ++area)
        if (pressed && area < radio.areas.size() && pressed == &radio.areas[area])
            return RADIO_CONTROLS[area];
    return "";
}
