#include "bench/radio_controls.h"

#include <climits>
#include <iterator>

namespace {

// Each control's step from the keyboard, a row for each name of
// RADIO_CONTROLS in its order: a drag one past its threshold, along x or y;
// none for store, which takes a click.
struct ControlStep {
    int step_px;
    bool vertical;
};
const ControlStep CONTROL_STEPS[] = {
    {KNOB_DRAG_PX,     false},  // outer
    {KNOB_DRAG_PX,     false},  // inner
    {SELECTOR_DRAG_PX, false},  // selector
    {0,                false},  // store
    {POWER_DRAG_PX,    true},   // power
};
static_assert(std::size(CONTROL_STEPS) == std::size(RADIO_CONTROLS));

// The control's index among the radio's child areas, which RADIO_CONTROLS
// lists in table order; past them for no control.
size_t control_area(const std::string &name) {
    size_t area = 0;
    while (area < std::size(RADIO_CONTROLS) && name != RADIO_CONTROLS[area]) ++area;
    return area;
}

// The point of the control's area nearest its centre that a press reaches
// it at; false as radio_control_point.
bool control_point(const PanelHost &host, const GaugeInstance &radio, size_t index, int &x, int &y) {
    if (index >= std::size(RADIO_CONTROLS) || index >= radio.areas.size()) return false;
    const MouseArea &area = radio.areas[index];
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

}  // namespace

bool radio_control_point(const PanelHost &host, const GaugeInstance &radio,
                         const std::string &name, int &x, int &y) {
    return control_point(host, radio, control_area(name), x, y);
}

std::vector<RadioControlPlace> radio_control_places(const PanelHost &host, const GaugeInstance &radio) {
    std::vector<RadioControlPlace> places;
    for (size_t index = 0; index < std::size(CONTROL_STEPS); ++index) {
        const ControlStep &step = CONTROL_STEPS[index];
        RadioControlPlace place{RADIO_CONTROLS[index], {}, 0, 0, step.step_px, step.vertical};
        if (!control_point(host, radio, index, place.press_x, place.press_y)) continue;
        place.box = radio.areas[index].box;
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
