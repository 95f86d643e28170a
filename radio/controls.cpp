// The radio's front-panel controls: the two frequency knobs, the channel
// selector, the store button and the power knob, all turned by dragging.
//
// Sends KEY_COM_RADIO_WHOLE_INC/DEC and KEY_COM_RADIO_FRACT_INC/DEC with
// value 0, and through the channel actions KEY_COM_RADIO_SET.
#include "radio/controls.h"

#include "kernel.h"
#include "host/host_services.h"
#include "radio/radio_limits.h"
#include "radio/radio_state.h"

static const SINT32 NO_ANCHOR = -1;
static const SINT32 LAST_CHANNEL = CHANNEL_COUNT - 1;
static const SINT32 MOUSE_HANDLED = 1;

SINT32 drag_anchor_x = NO_ANCHOR;
SINT32 drag_anchor_y = NO_ANCHOR;

// Pointer travel from `anchor` to `to`, in a width where any two
// coordinates the host may pass subtract without overflow.
static int64_t travel_px(SINT32 anchor, SINT32 to) {
    return static_cast<int64_t>(to) - anchor;
}

// One drag event measured from `anchor`: the first of a drag only sets the
// anchor; a later one past `step_px` either way is a step, and the anchor
// jumps to the point. The travel of the step, or 0 for none: a handler
// makes at most one step an event, however far the pointer moved.
static int64_t drag_step(SINT32 &anchor, SINT32 at, SINT32 step_px) {
    SINT32 from = anchor;
    if (from == NO_ANCHOR) {
        anchor = at;
        return 0;
    }
    int64_t d = travel_px(from, at);
    if (d <= step_px && d >= -step_px) return 0;
    anchor = at;
    return d;
}

// Two predictable branches: measured faster than the tests combined without
// a branch between them.
static bool tuning_allowed(void) { return com_channel == 0 && com_power != 0; }

// The knob image's next index, (index + 1) mod 2.
static SINT32 next_image(SINT32 index) {
    return static_cast<SINT32>((static_cast<UINT32>(index) + 1u) & 1u);
}

// One event on a frequency knob. The knob image turns with each step even
// when tuning is not allowed. The radio's state is complete before the
// tuning event goes out, so the host's call is the handler's last act and
// nothing waits across it.
static void knob_mouse(const PIXPOINT *point, FLAGS32 flags, ID32 up_event,
                       ID32 down_event, SINT32 *image_index) {
    int64_t d = flags & MOUSE_LEFTDRAG ? drag_step(drag_anchor_x, point->x, KNOB_STEP_PX) : 0;
    bool tune = false;
    if (d != 0) {
        *image_index = next_image(*image_index);
        tune = tuning_allowed();
    }
    if (flags & MOUSE_LEFTRELEASE) drag_anchor_x = NO_ANCHOR;
    if (tune) trigger_key_event(d > 0 ? up_event : down_event, 0);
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
// tuned frequency in slot 0; a step past either end is undone silently, so
// com_channel never leaves 0..4.
BOOL FSAPI selector_mouse(PIXPOINT *point, FLAGS32 flags) {
    SINT32 old_channel = com_channel;
    int64_t d = flags & MOUSE_LEFTDRAG ? drag_step(drag_anchor_x, point->x, SELECTOR_STEP_PX) : 0;
    if (flags & MOUSE_LEFTRELEASE) drag_anchor_x = NO_ANCHOR;

    if (d == 0) return MOUSE_HANDLED;
    SINT32 channel = old_channel + (d > 0 ? -1 : 1);
    if (channel < 0 || channel > LAST_CHANNEL) return MOUSE_HANDLED;
    if (old_channel == 0) {
        capture_manual_frequency();
        channel = 1;  // the one step from 0, known again after the call
    }
    select_channel(channel);
    return MOUSE_HANDLED;
}

BOOL FSAPI store_button_mouse(PIXPOINT *, FLAGS32) {
    store_channel();
    return MOUSE_HANDLED;
}

// Dragging down turns the radio down. Switching on from 0 starts the
// display test; turning down never switches on.
BOOL FSAPI power_knob_mouse(PIXPOINT *point, FLAGS32) {
    int64_t d = drag_step(drag_anchor_y, point->y, POWER_STEP_PX);
    SINT32 power = com_power;
    if (d > 0) {
        if (power > 0) com_power = power - 1;
    } else if (d < 0 && power < POWER_MAX) {
        com_power = power + 1;
        if (power == 0) {
            test_pattern_active = 1;
            power_on_tick = GetTickCount();
        }
    }
    return MOUSE_HANDLED;
}
