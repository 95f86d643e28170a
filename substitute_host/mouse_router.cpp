// The substitute host's mouse delivery. A press goes to the innermost child
// area that holds the point, the last in list order; the drags and the
// release that follow go to that same area wherever the pointer is, as with
// a captured mouse. Each event reaches the handler only if the area
// subscribes to it. The handler gets a MOUSECALLBACK (mouse_callback.h).
#include "substitute_host/panel_host.h"

#include "substitute_host/mouse_callback.h"

void PanelHost::build_areas(GaugeInstance &gauge) {
    gauge.areas.clear();
    const MOUSERECT *rect = gauge.header->mouse_rect;
    if (!rect) return;
    std::vector<PIXPOINT> offsets{{0, 0}};
    for (int index = 0; rect[index].rect_type != MOUSE_RECT_EOL; ++index) {
        const MOUSERECT &area = rect[index];
        PIXPOINT origin = offsets.back();
        if (area.rect_type == MOUSE_RECT_PARENT) {
            offsets.push_back({origin.x + area.relative_box.x, origin.y + area.relative_box.y});
        } else if (area.rect_type == MOUSE_RECT_END_PARENT) {
            if (offsets.size() > 1) offsets.pop_back();
        } else if (area.rect_type == MOUSE_RECT_CHILD) {
            MouseArea child;
            child.rect = &area;
            child.gauge_header = gauge.header;
            child.index = index;
            child.box = area.relative_box;
            child.box.x += origin.x;
            child.box.y += origin.y;
            gauge.areas.push_back(child);
        }
    }
}

const MouseArea *PanelHost::area_at(const GaugeInstance &gauge, int x, int y) const {
    const MouseArea *innermost = nullptr;
    for (const MouseArea &area : gauge.areas)
        if (area.holds(x, y)) innermost = &area;
    return innermost;
}

BOOL PanelHost::deliver(const MouseArea &area, int x, int y, FLAGS32 flags) {
    return deliver(area, x, y, flags, PIXPOINT{x, y});
}

BOOL PanelHost::deliver(const MouseArea &area, int x, int y, FLAGS32 flags, PIXPOINT screen) {
    if (!area.rect->mouse_function) return 0;
    return call_mouse_function(area.gauge_header, *area.rect, x, y, flags, screen);
}

void PanelHost::send_mouse(GaugeInstance &gauge, int x, int y, FLAGS32 flag, PIXPOINT screen) {
    if (gauge.captured && (gauge.captured->rect->mouse_flags & flag))
        deliver(*gauge.captured, x, y, flag, screen);
}

void PanelHost::mouse_press(GaugeInstance &gauge, int x, int y) {
    mouse_press(gauge, x, y, PIXPOINT{x, y});
}

void PanelHost::mouse_drag(GaugeInstance &gauge, int x, int y) {
    mouse_drag(gauge, x, y, PIXPOINT{x, y});
}

void PanelHost::mouse_release(GaugeInstance &gauge, int x, int y) {
    mouse_release(gauge, x, y, PIXPOINT{x, y});
}

void PanelHost::mouse_press(GaugeInstance &gauge, int x, int y, PIXPOINT screen) {
    gauge.captured = area_at(gauge, x, y);
    send_mouse(gauge, x, y, MOUSE_LEFTSINGLE, screen);
}

void PanelHost::mouse_drag(GaugeInstance &gauge, int x, int y, PIXPOINT screen) {
    send_mouse(gauge, x, y, MOUSE_LEFTDRAG, screen);
}

void PanelHost::mouse_release(GaugeInstance &gauge, int x, int y, PIXPOINT screen) {
    send_mouse(gauge, x, y, MOUSE_LEFTRELEASE, screen);
    gauge.captured = nullptr;
}
