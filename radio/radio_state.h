// The radio's module-wide state, shared by every placed radio instance, and
// the channel actions on it.
#pragma once

#include "host/gauges.h"
#include "host/host_services.h"
#include "radio/frequency_code.h"
#include "radio/radio_limits.h"

// The module's own: hidden, as where it is defined, so that its code
// reaches it directly rather than through the table of exported addresses.
#pragma GCC visibility push(hidden)

extern SINT32 com_channel;  // selector position 0..4
extern float channel_frequencies[CHANNEL_COUNT];  // frequency codes as floats
extern float selector_angle;  // degrees, clockwise from straight up
extern SINT32 com_power;      // power knob position 0..2; 0 is off
extern SINT32 test_pattern_active;  // 1 while the power-on display test runs
extern UINT32 power_on_tick;        // ms, when the radio was switched on
extern SINT32 whole_knob_frame;     // image index 0/1 of the outer knob
extern SINT32 fract_knob_frame;     // image index 0/1 of the inner knob

// The selector pointer's angle at each position, and at any other value.
extern const float SELECTOR_ANGLE_DEG[CHANNEL_COUNT];
const float SELECTOR_ANGLE_OUT_OF_RANGE_DEG = 180.0f;

inline float selector_angle_of(SINT32 channel) {
    bool known = channel >= 0 && channel < CHANNEL_COUNT;
    return known ? SELECTOR_ANGLE_DEG[channel] : SELECTOR_ANGLE_OUT_OF_RANGE_DEG;
}

// Sets selector_angle from com_channel.
inline void update_selector_angle(void) { selector_angle = selector_angle_of(com_channel); }

// Makes `channel` (0..4) current and tunes the host's COM radio to its slot.
// Inline, as the selector calls it on every step: the state first and the
// host's call last, so nothing waits across it.
inline void select_channel(SINT32 channel) {
    com_channel = channel;
    update_selector_angle();
    trigger_key_event(KEY_COM_RADIO_SET, slot_to_frequency_code(channel_frequencies[channel]));
}

// The store button: copies slot 0 into the current memory, tunes to it and
// saves the memory file. Does nothing at position 0 or with the power off.
void store_channel(void);

// Slot 0 takes the host's current COM frequency.
void capture_manual_frequency(void);

void FSAPI radio_gauge_callback(GAUGEHDR *gauge, SINT32 service_id,
                                UINT_PTR extra_data);

#pragma GCC visibility pop
