#include "bench/radio_controls.h"

#include <climits>

namespace {

struct RadioControl {
    const char *name;
    size_t area;  // among the radio's child areas, in table order
    int step_px;  // a drag one past the control's threshold; 0: a click
    bool vertical;
};

// In the order of radio_mouse_areas; RADIO_CONTROL_NAMES lists the same.
const RadioControl RADIO_CONTROLS[] = {
    {"outer",    0, KNOB_DRAG_PX,     false},
    {"inner",    1, KNOB_DRAG_PX,     false},
    {"selector", 2, SELECTOR_DRAG_PX, false},
    {"store",    3, 0,                false},
    {"power",    4, POWER_DRAG_PX,    true},
};

}  // namespace

const char *const RADIO_CONTROL_NAMES = "outer, inner, selector, store, power";

bool radio_control_point(const PanelHost &host, const GaugeInstance &radio,
                         const std::string &name, int &x, int &y) {
    const RadioControl *control = nullptr;
    for (const RadioControl &entry : RADIO_CONTROLS)
        if (name == entry.name) control = &entry;
    if (!control || control->area >= radio.areas.size()) return false;
    const MouseArea &area = radio.areas[control->area];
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
    for (const RadioControl &control : RADIO_CONTROLS) {
        RadioControlPlace place{control.name, {}, 0, 0, control.step_px, control.vertical};
        if (!radio_control_point(host, radio, control.name, place.press_x, place.press_y)) continue;
        place.box = radio.areas[control.area].box;
        places.push_back(place);
    }
    return places;
}

std::string radio_control_at(const PanelHost &host, const GaugeInstance &radio, int x, int y) {
    const MouseArea *pressed = host.area_at(radio, x, y);
    for (const RadioControl &control : RADIO_CONTROLS)
        if (pressed && control.area < radio.areas.size() && pressed == &radio.areas[control.area])
            return control.name;
    return "";
}
