// The floors of the module's benchmarks: two empty gauges of the module's
// shape, "Com_AR3201" and "Becs", in a shared library of their own. Every
// callback makes, through the host's PANELS table, the host calls that the
// module's callback makes in the state the benchmark times, and besides
// only the work no correct callback can leave out: the slat cycle its four
// lookups, made one after the other as the module makes them, and one
// KEY_SPOILERS_SET; the radio's service 7 its one event; the display its one
// lookup of variable 23; a knob or selector step its drag step (below) and
// its one event, the selector's KEY_COM_RADIO_SET with the integer of a
// float slot; the power knob its drag step alone; the other element
// callbacks nothing. module_benchmarks loads this library the way it loads
// the module and calls both the same way, so a floor includes the host's
// call into the gauge.
#include "host/host_services.h"
#include "module/export.h"
#include "radio/radio_limits.h"

#include <stdint.h>

namespace {

const BOOL MOUSE_HANDLED = 1;

MODULE_VAR com_frequency_var = {COM_FREQUENCY, 0, VAR_TYPE_NONE, {0}, {0}};
MODULE_VAR airspeed_var = {AIRSPEED, 0, VAR_TYPE_NONE, {0}, {0}};
MODULE_VAR spoilers_handle_var = {SPOILERS_HANDLE_POS, 0, VAR_TYPE_NONE, {0}, {0}};
MODULE_VAR flaps_var = {FLAPS_HANDLE_POS, 0, VAR_TYPE_NONE, {0}, {0}};
MODULE_VAR g_force_var = {G_FORCE, 0, VAR_TYPE_NONE, {0}, {0}};

void FSAPI radio_callback(GAUGEHDR *, SINT32, UINT_PTR) { trigger_key_event(KEY_SPOILERS_SET, 16383); }

// Four straight lookups, as the module makes them, and the one event.
void FSAPI slat_callback(GAUGEHDR *, SINT32, UINT_PTR) {
    refresh_var(airspeed_var);
    refresh_var(spoilers_handle_var);
    refresh_var(flaps_var);
    refresh_var(g_force_var);
    trigger_key_event(KEY_SPOILERS_SET, 0);
}

FLOAT64 FSAPI display_cb(ELEMENT_STRING *) {
    refresh_var(com_frequency_var);
    return 0.0;
}
FLOAT64 FSAPI icon_cb(ELEMENT_ICON *) { return 0.0; }
FLOAT64 FSAPI needle_cb(ELEMENT_NEEDLE *) { return 0.0; }
FLOAT64 FSAPI slider_cb(ELEMENT_SLIDER *) { return 0.0; }

// What no drag handler can leave out: read the point, measure it from the
// module-wide anchor and, past the step, keep it as the anchor the next
// event measures from, and write what the step changes: the knob's image,
// the channel and the pointer's angle, or the power position. The knobs and
// the selector share one anchor, as the module's do; the power knob has its
// own. Left out are the handler's own tests: the flags, the first event of
// a drag, the tuning condition, the ends of the selector and the power
// knob, the capture on leaving 0, the slot's range and the switch-on.
const float POINTER_ANGLES[CHANNEL_COUNT] = {90, 63, 30, 0, -34};

}  // namespace

// The floor's state, module-wide as the module's is. Outside the anonymous
// namespace, so that the compiler keeps every write: another file of the
// library could read it.
namespace floor_state {
SINT32 anchor_x = 0;
SINT32 anchor_y = 0;
SINT32 knob_image = 0;
SINT32 channel = 1;
float pointer_angle = 0;
SINT32 power = 1;
// The channels' frequencies, kept as floats as the module keeps its slots:
// the event carries one as an integer. Set at load, so not constants.
float channel_slots[CHANNEL_COUNT];
}  // namespace floor_state

namespace {

using namespace floor_state;

// The travel of a step past `step_px` either way, with the anchor moved;
// 0 for none.
int64_t step(SINT32 &anchor, SINT32 at, SINT32 step_px) {
    int64_t travel = static_cast<int64_t>(at) - anchor;
    if (travel <= step_px && travel >= -step_px) return 0;
    anchor = at;
    return travel;
}


void knob_step(const PIXPOINT *point, ID32 up_event, ID32 down_event) {
    int64_t travel = step(anchor_x, point->x, KNOB_STEP_PX);
    if (travel == 0) return;
    knob_image ^= 1;
    trigger_key_event(travel > 0 ? up_event : down_event, 0);
}

BOOL FSAPI outer_knob_mouse(PIXPOINT *point, FLAGS32) {
    knob_step(point, KEY_COM_RADIO_WHOLE_INC, KEY_COM_RADIO_WHOLE_DEC);
    return MOUSE_HANDLED;
}
BOOL FSAPI inner_knob_mouse(PIXPOINT *point, FLAGS32) {
    knob_step(point, KEY_COM_RADIO_FRACT_INC, KEY_COM_RADIO_FRACT_DEC);
    return MOUSE_HANDLED;
}
BOOL FSAPI selector_mouse(PIXPOINT *point, FLAGS32) {
    int64_t travel = step(anchor_x, point->x, SELECTOR_STEP_PX);
    if (travel == 0) return MOUSE_HANDLED;
    channel += travel > 0 ? -1 : 1;
    // The benchmark keeps the channel between 1 and 2; the test only keeps
    // the tables' reads within them.
    UINT32 index = static_cast<UINT32>(channel) < CHANNEL_COUNT ? channel : 0;
    pointer_angle = POINTER_ANGLES[index];
    trigger_key_event(KEY_COM_RADIO_SET, static_cast<UINT32>(channel_slots[index]));
    return MOUSE_HANDLED;
}
BOOL FSAPI power_knob_mouse(PIXPOINT *point, FLAGS32) {
    int64_t travel = step(anchor_y, point->y, POWER_STEP_PX);
    if (travel != 0) power += travel > 0 ? -1 : 1;
    return MOUSE_HANDLED;
}
BOOL FSAPI quiet_mouse(PIXPOINT *, FLAGS32) { return MOUSE_HANDLED; }

char radio_name[] = "Com_AR3201";
char slat_name[] = "Becs";

// The radio's chain in the module's order: face, display, outer, inner and
// selector knob, pointer, power indicator; each the only child of the last.
ELEMENT_STATIC_IMAGE face;
ELEMENT_STRING display;
ELEMENT_ICON outer_knob, inner_knob, selector_knob;
ELEMENT_NEEDLE pointer;
ELEMENT_SLIDER power_indicator;
ELEMENT_HEADER *const RADIO_CHAIN[] = {&face.header,       &display.header,
                                       &outer_knob.header, &inner_knob.header,
                                       &selector_knob.header, &pointer.header,
                                       &power_indicator.header};
const int RADIO_CHAIN_LENGTH = sizeof RADIO_CHAIN / sizeof RADIO_CHAIN[0];
ELEMENT_HEADER *children[RADIO_CHAIN_LENGTH][2];  // the next one and the null end
ELEMENT_HEADER *radio_root = &face.header;

ELEMENT_STATIC_IMAGE placeholder;
ELEMENT_HEADER *slat_root = &placeholder.header;

// The radio's areas in the module's order: the parent, the outer and inner
// knob, the selector, the store button, the power knob, the ends.
MOUSERECT radio_areas[8];

GAUGEHDR radio_header, slat_header;

void set_up_element(ELEMENT_HEADER &header, ELEMENT_TYPE_ENUM type) {
    header.element_type = type;
    header.resource_id = RESOURCE_NONE;
}

// The records, with every field the benchmark's calls reach; the rest 0.
bool make_records() {
    for (float &slot : channel_slots) slot = 8448.0f;  // 0x2100, 121.00
    set_up_element(face.header, ELEMENT_TYPE_STATIC_IMAGE);
    set_up_element(display.header, ELEMENT_TYPE_STRING);
    display.update_cb = display_cb;
    ELEMENT_ICON *const ICONS[] = {&outer_knob, &inner_knob, &selector_knob};
    for (ELEMENT_ICON *icon : ICONS) {
        set_up_element(icon->header, ELEMENT_TYPE_ICON);
        icon->update_cb = icon_cb;
    }
    set_up_element(pointer.header, ELEMENT_TYPE_NEEDLE);
    pointer.update_cb = needle_cb;
    set_up_element(power_indicator.header, ELEMENT_TYPE_SLIDER);
    power_indicator.update_y_cb = slider_cb;
    for (int i = 0; i + 1 < RADIO_CHAIN_LENGTH; ++i) {
        children[i][0] = RADIO_CHAIN[i + 1];
        RADIO_CHAIN[i]->next_element = children[i];
    }
    set_up_element(placeholder.header, ELEMENT_TYPE_STATIC_IMAGE);

    const MOUSE_FUNCTION HANDLERS[] = {outer_knob_mouse, inner_knob_mouse, selector_mouse,
                                       quiet_mouse, power_knob_mouse};
    radio_areas[0].rect_type = MOUSE_RECT_PARENT;
    for (int i = 0; i < 5; ++i) {
        radio_areas[1 + i].rect_type = MOUSE_RECT_CHILD;
        radio_areas[1 + i].mouse_function = HANDLERS[i];
    }
    radio_areas[6].rect_type = MOUSE_RECT_END_PARENT;
    radio_areas[7].rect_type = MOUSE_RECT_EOL;

    radio_header.gauge_header_version = GAUGE_HEADER_VERSION_FS800;
    radio_header.gauge_name = radio_name;
    radio_header.elements_list = &radio_root;
    radio_header.mouse_rect = radio_areas;
    radio_header.gauge_callback = radio_callback;
    slat_header.gauge_header_version = GAUGE_HEADER_VERSION_FS800;
    slat_header.gauge_name = slat_name;
    slat_header.elements_list = &slat_root;
    slat_header.gauge_callback = slat_callback;
    return true;
}

[[maybe_unused]] const bool RECORDS_MADE = make_records();

}  // namespace

extern "C" {

MODULE_EXPORT GAUGESIMPORT ImportTable = {
    {PANELS_ENTRY_ID, 0},  // PANELSentry: filled in by the host
    {0, 0},                // nullentry
};

MODULE_EXPORT GAUGESLINKAGE Linkage = {
    0,                // ModuleID
    0,                // ModuleInit
    0,                // ModuleDeinit
    0,                // ModuleFlags
    0,                // ModulePriority
    FS9LINK_VERSION,  // ModuleVersion
    {&radio_header, &slat_header, 0},  // gauge_header_ptr
};

}  // extern "C"
