#include "benchmarks/timed_operations.h"

#include <cstring>

#include "bench/control_drags.h"
#include "substitute_host/mouse_callback.h"

namespace {

// Rows of the radio's mouse-area table.
enum { OUTER_KNOB_ROW = 1, INNER_KNOB_ROW = 2, SELECTOR_ROW = 3, POWER_KNOB_ROW = 5 };
// Elements in chain order.
enum {
    DISPLAY = 1,
    OUTER_KNOB_ICON = 2,
    INNER_KNOB_ICON = 3,
    SELECTOR_KNOB_ICON = 4,
    SELECTOR_POINTER = 5,
    POWER_INDICATOR = 6,
};
const int ANCHOR_X = 100;

void mouse(const Gauges &gauges, int row, int x, int y, FLAGS32 flags) {
    call_mouse_function(gauges.radio, gauges.radio->mouse_rect[row], x, y, flags);
}

void nothing(const Gauges &) {}
void nothing_after(const Gauges &, uint64_t) {}

void service_7(GAUGEHDR *gauge) { gauge->gauge_callback(gauge, PANEL_SERVICE_POST_UPDATE, 0); }
void slat_cycle(const Gauges &gauges, uint64_t) { service_7(gauges.slats); }

// The slat gauge's inputs for a timed run: the values its four records hold
// while the do-nothing host leaves them as they are.
struct SlatInputs {
    double airspeed, spoilers_handle, flaps, g_force;
};
const double HANDLE_IN = 0;
const double HANDLE_OUT = 16383;
// Cruising at a steady 100 kt with the slats in: the falling threshold
// (64.79 kt) decides, and they stay in.
const SlatInputs CRUISE = {100.0, HANDLE_IN, 0, 624};
// Climbing with the slats out: 70.1 kt has no exact float, and the float the
// gauge keeps of it is the lower, so every cycle sees the speed rising. The
// rising threshold (78.29 kt) decides, and they stay out.
const SlatInputs CLIMB = {70.1, HANDLE_OUT, 0, 624};

const SlatInputs *fed_inputs = &CRUISE;

void FSAPI feed_slat_input(MODULE_VAR *var) {
    switch (var->id) {
        case AIRSPEED: var->var_value.n = fed_inputs->airspeed; break;
        case SPOILERS_HANDLE_POS: var->var_value.n = fed_inputs->spoilers_handle; break;
        case FLAPS_HANDLE_POS: var->var_value.n = fed_inputs->flaps; break;
        case G_FORCE: var->var_value.n = fed_inputs->g_force; break;
        default: break;
    }
}

// Two cycles with a host that hands the gauge `inputs`, in place of the
// table in use: the records hold them, and the gauge's last speed and
// decision are those of a steady run.
void feed_slats(const Gauges &gauges, const SlatInputs &inputs) {
    PANELS *in_use = gauges.import_table->PANELSentry.fnptr;
    PANELS feeding = *in_use;
    feeding.lookup_var = feed_slat_input;
    fed_inputs = &inputs;
    gauges.import_table->PANELSentry.fnptr = &feeding;
    service_7(gauges.slats);
    service_7(gauges.slats);
    gauges.import_table->PANELSentry.fnptr = in_use;
}
void cruise(const Gauges &gauges) { feed_slats(gauges, CRUISE); }
void climb(const Gauges &gauges) { feed_slats(gauges, CLIMB); }
void radio_service_7(const Gauges &gauges, uint64_t) { service_7(gauges.radio); }

void display_text(const Gauges &gauges, uint64_t) {
    auto *display = reinterpret_cast<ELEMENT_STRING *>(gauges.radio_chain[DISPLAY]);
    display->update_cb(display);
}

void icon(const Gauges &gauges, int element) {
    auto *icon = reinterpret_cast<ELEMENT_ICON *>(gauges.radio_chain[element]);
    icon->update_cb(icon);
}
void outer_knob_icon(const Gauges &gauges, uint64_t) { icon(gauges, OUTER_KNOB_ICON); }
void inner_knob_icon(const Gauges &gauges, uint64_t) { icon(gauges, INNER_KNOB_ICON); }
void selector_knob_icon(const Gauges &gauges, uint64_t) { icon(gauges, SELECTOR_KNOB_ICON); }

void selector_pointer(const Gauges &gauges, uint64_t) {
    auto *needle = reinterpret_cast<ELEMENT_NEEDLE *>(gauges.radio_chain[SELECTOR_POINTER]);
    needle->update_cb(needle);
}

void power_indicator(const Gauges &gauges, uint64_t) {
    auto *slider = reinterpret_cast<ELEMENT_SLIDER *>(gauges.radio_chain[POWER_INDICATOR]);
    slider->update_y_cb(slider);
}

// A knob at position 0, powered: each call moves the pointer 11 px, right
// and left in turn, so each makes one step and one tuning event.
void take_hold_of_the_knobs(const Gauges &gauges) {
    mouse(gauges, OUTER_KNOB_ROW, ANCHOR_X, 0, MOUSE_LEFTDRAG);
}
void let_go_of_the_knobs(const Gauges &gauges, uint64_t) {
    mouse(gauges, OUTER_KNOB_ROW, ANCHOR_X, 0, MOUSE_LEFTRELEASE);
}
int knob_x(uint64_t index) { return index % 2 == 0 ? ANCHOR_X + KNOB_DRAG_PX : ANCHOR_X; }
void outer_knob_step(const Gauges &gauges, uint64_t index) {
    mouse(gauges, OUTER_KNOB_ROW, knob_x(index), 0, MOUSE_LEFTDRAG);
}
void inner_knob_step(const Gauges &gauges, uint64_t index) {
    mouse(gauges, INNER_KNOB_ROW, knob_x(index), 0, MOUSE_LEFTDRAG);
}

// The selector between channels 1 and 2: each call one channel and one
// KEY_COM_RADIO_SET, no capture (that is only on leaving 0).
void selector_to_channel_1(const Gauges &gauges) {
    mouse(gauges, SELECTOR_ROW, ANCHOR_X, 0, MOUSE_LEFTDRAG);
    mouse(gauges, SELECTOR_ROW, ANCHOR_X - SELECTOR_DRAG_PX, 0, MOUSE_LEFTDRAG);
}
int selector_x(uint64_t index) {
    return index % 2 == 0 ? ANCHOR_X - 2 * SELECTOR_DRAG_PX : ANCHOR_X - SELECTOR_DRAG_PX;
}
void selector_step(const Gauges &gauges, uint64_t index) {
    mouse(gauges, SELECTOR_ROW, selector_x(index), 0, MOUSE_LEFTDRAG);
}
void selector_back_to_0(const Gauges &gauges, uint64_t calls) {
    if (calls % 2 == 1) mouse(gauges, SELECTOR_ROW, ANCHOR_X - SELECTOR_DRAG_PX, 0, MOUSE_LEFTDRAG);
    mouse(gauges, SELECTOR_ROW, ANCHOR_X, 0, MOUSE_LEFTDRAG | MOUSE_LEFTRELEASE);
}

// The power knob between 1 and 2: no host call (only switching on reads
// the clock).
int power_y(uint64_t index) { return index % 2 == 0 ? POWER_ANCHOR_Y - 11 : POWER_ANCHOR_Y; }
void power_knob_step(const Gauges &gauges, uint64_t index) {
    mouse(gauges, POWER_KNOB_ROW, 0, power_y(index), MOUSE_LEFTDRAG);
}
void power_back_to_1(const Gauges &gauges, uint64_t calls) {
    if (calls % 2 == 1) mouse(gauges, POWER_KNOB_ROW, 0, POWER_ANCHOR_Y, MOUSE_LEFTDRAG);
}

typedef void (*Begin)(const Gauges &);
typedef void (*Call)(const Gauges &, uint64_t);
typedef void (*End)(const Gauges &, uint64_t);

template <Begin B, Call C, End E>
void time_calls(benchmark::State &state, const Gauges &gauges) {
    B(gauges);
    uint64_t index = 0;
    for (auto _ : state) C(gauges, index++);
    E(gauges, index);
}

template <Begin B, Call C, End E>
constexpr TimedOperation operation(const char *name) {
    return {name, B, C, E, time_calls<B, C, E>};
}

bool is_named(const GAUGEHDR *header, const char *name) {
    return header && header->gauge_name && std::strcmp(header->gauge_name, name) == 0;
}

}  // namespace

const TimedOperation TIMED_OPERATIONS[] = {
    operation<cruise, slat_cycle, nothing_after>("slat_cycle_cruise"),
    operation<climb, slat_cycle, nothing_after>("slat_cycle_climb"),
    operation<nothing, radio_service_7, nothing_after>("radio_service_7"),
    operation<nothing, display_text, nothing_after>("display_text_cb"),
    operation<nothing, outer_knob_icon, nothing_after>("outer_knob_icon_cb"),
    operation<nothing, inner_knob_icon, nothing_after>("inner_knob_icon_cb"),
    operation<nothing, selector_knob_icon, nothing_after>("selector_knob_icon_cb"),
    operation<nothing, selector_pointer, nothing_after>("selector_pointer_cb"),
    operation<nothing, power_indicator, nothing_after>("power_indicator_cb"),
    operation<take_hold_of_the_knobs, outer_knob_step, let_go_of_the_knobs>("outer_knob_mouse"),
    operation<take_hold_of_the_knobs, inner_knob_step, let_go_of_the_knobs>("inner_knob_mouse"),
    operation<selector_to_channel_1, selector_step, selector_back_to_0>("selector_mouse"),
    operation<nothing, power_knob_step, power_back_to_1>("power_knob_mouse"),
};
const int TIMED_OPERATION_COUNT = sizeof TIMED_OPERATIONS / sizeof TIMED_OPERATIONS[0];

bool find_gauges(const GAUGESLINKAGE &linkage, GAUGESIMPORT *import_table, Gauges &gauges,
                 std::string &error) {
    gauges = Gauges{import_table, linkage.gauge_header_ptr[0], linkage.gauge_header_ptr[1], {}};
    if (!is_named(gauges.radio, "Com_AR3201") || !is_named(gauges.slats, "Becs")) {
        error = "the gauge table does not hold Com_AR3201 and Becs";
        return false;
    }
    ELEMENT_HEADER *element = *gauges.radio->elements_list;
    for (ELEMENT_HEADER *&link : gauges.radio_chain) {
        if (!element) {
            error = "the radio's element chain is shorter than 7";
            return false;
        }
        link = element;
        element = element->next_element ? element->next_element[0] : nullptr;
    }
    return true;
}
