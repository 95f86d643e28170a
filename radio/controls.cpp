// The radio's front-panel controls: the two frequency knobs, the channel
// selector, the store button and the power knob, all turned by dragging.
//
// Sends KEY_COM_RADIO_WHOLE_INC/DEC and KEY_COM_RADIO_FRACT_INC/DEC with
// value 0, and through the channel actions KEY_COM_RADIO_SET.
#include "radio/controls.h"

#include "kernel.h"
#include "host/host_services.h"
#include "radio/radio_state.h"

static const SINT32 KNOB_STEP_PX = 10;      // a step needs more than this
static const SINT32 SELECTOR_STEP_PX = 15;  // a step needs more than this
static const SINT32 POWER_STEP_PX = 10;     // a step needs more than this
static const SINT32 NO_ANCHOR = -1;
static const SINT32 LAST_CHANNEL = CHANNEL_COUNT - 1;
static const SINT32 POWER_MAX = 2;
static const SINT32 MOUSE_HANDLED = 1;

SINT32 drag_anchor_x = NO_ANCHOR;
SINT32 drag_anchor_y = NO_ANCHOR;

// Pointer travel from `anchor` to `to`, in a width where any two
// coordinates the host may pass subtract without overflow.
static int64_t travel_px(SINT32 anchor, SINT32 to) {
    return static_cast<int64_t>(to) - anchor;
}

static bool tuning_allowed(void) { return com_channel == 0 && com_power != 0; }

// One drag event on a frequency knob: at most one step, however far the
// pointer moved; the knob image turns even when tuning is not allowed.
static void knob_drag_step(SINT32 x, ID32 up_event, ID32 down_event,
                           bool allowed, SINT32 *image_index) {
    if (drag_anchor_x == NO_ANCHOR) {
        drag_anchor_x = x;
        return;
    }
    int64_t d = travel_px(drag_anchor_x, x);
    if (d <= KNOB_STEP_PX && d >= -KNOB_STEP_PX) return;
    if (allowed) trigger_key_event(d > 0 ? up_event : down_event, 0);
    drag_anchor_x = x;
    *image_index = (*image_index + 1) % 2;
}

static void knob_mouse(const PIXPOINT *point, FLAGS32 flags, ID32 up_event,
                       ID32 down_event, SINT32 *image_index) {
    if (flags & MOUSE_LEFTDRAG)
        knob_drag_step(point->x, up_event, down_event, tuning_allowed(),
                       image_index);
    if (flags & MOUSE_LEFTRELEASE) drag_anchor_x = NO_ANCHOR;
}

BOOL FSAPI outer_knob_mouse(PIXPOINT *point, FLAGS32 flags) {
    knob_mouse(point, flags, KEY_COM_RADIO_WHOLE_INC, KEY_COM_RADIO_WHOLE_DEC,
               &whole_knob_frame);
    return MOUSE_HANDLED;
}

BOOL FSAPI inner_knob_mouse(PIXPOINT *point, FLAGS32 flags) {
    knob_mouse(point, flags, KEY_COM_RADIO_FRACT_INC, KEY_COM_RADIO_FRACT_DEC,
               &fract_knob_frame);
    return MOUSE_HANDLED;
}

// Dragging right lowers the channel number. Leaving position 0 keeps the
// tuned frequency in slot 0; a step past either end is undone silently.
BOOL FSAPI selector_mouse(PIXPOINT *point, FLAGS32 flags) {
    SINT32 old_channel = com_channel;
    if (flags & MOUSE_LEFTDRAG) {
        if (drag_anchor_x == NO_ANCHOR) {
            drag_anchor_x = point->x;
        } else {
            int64_t d = travel_px(drag_anchor_x, point->x);
            if (d > SELECTOR_STEP_PX) {
                --com_channel;
                drag_anchor_x = point->x;
            } else if (d < -SELECTOR_STEP_PX) {
                ++com_channel;
                drag_anchor_x = point->x;
            }
        }
    }
    if (flags & MOUSE_LEFTRELEASE) drag_anchor_x = NO_ANCHOR;

    if (com_channel == old_channel) return MOUSE_HANDLED;
    if (com_channel > LAST_CHANNEL) {
        com_channel = LAST_CHANNEL;
        return MOUSE_HANDLED;
    }
    if (com_channel < 0) {
        com_channel = 0;
        return MOUSE_HANDLED;
    }
    if (old_channel == 0) capture_manual_frequency();
    select_channel(com_channel);
    return MOUSE_HANDLED;
}

BOOL FSAPI store_button_mouse(PIXPOINT *, FLAGS32) {
    store_channel();
    return MOUSE_HANDLED;
}

// Dragging down turns the radio down. Switching on from 0 starts the
// display test.
BOOL FSAPI power_knob_mouse(PIXPOINT *point, FLAGS32) {
    SINT32 old_power = com_power;
    SINT32 y = point->y;
    if (drag_anchor_y == NO_ANCHOR) {
        drag_anchor_y = y;
    } else {
        int64_t d = travel_px(drag_anchor_y, y);
        if (d > POWER_STEP_PX) {
            drag_anchor_y = y;
            if (com_power > 0) --com_power;
        } else if (d < -POWER_STEP_PX) {
            drag_anchor_y = y;
            if (com_power < POWER_MAX) ++com_power;
        }
    }
    if (old_power == 0 && com_power > 0) {
        test_pattern_active = 1;
        power_on_tick = GetTickCount();
    }
    return MOUSE_HANDLED;
}
