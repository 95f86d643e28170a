// Radio state, channel selection, store, and the radio gauge callback.
//
// Reads the host's COM frequency (variable 23); sends KEY_COM_RADIO_SET with
// a slot's frequency code, and KEY_SPOILERS_SET with 16383 on every update.
#include "radio/radio_state.h"

#include <stdlib.h>

#include "kernel.h"
#include "host/host_services.h"
#include "radio/com_frequency.h"
#include "radio/frequency_code.h"
#include "radio/stored_frequencies.h"

static const UINT32 RADIO_SLATS_VALUE = 16383;

SINT32 com_channel = 0;
float channel_frequencies[CHANNEL_COUNT] = {
    8528.0f,  // 0x2150, 121.50: manual frequency
    8448.0f,  // 0x2100, 121.00
    8448.0f,  // 0x2100, 121.00
    8546.0f,  // 0x2162, 121.62
    9506.0f,  // 0x2522, 125.22
};
float selector_angle = 0.0f;
SINT32 com_power = 0;
SINT32 test_pattern_active = 0;
UINT32 power_on_tick = 0;
SINT32 whole_knob_frame = 0;
SINT32 fract_knob_frame = 0;

const float SELECTOR_ANGLE_DEG[CHANNEL_COUNT] = {90.0f, 63.0f, 30.0f, 0.0f, -34.0f};

void store_channel(void) {
    if (com_channel == 0 || com_power == 0) return;
    channel_frequencies[com_channel] = channel_frequencies[0];
    trigger_key_event(KEY_COM_RADIO_SET,
                   slot_to_frequency_code(channel_frequencies[com_channel]));
    save_stored_frequencies();
}

void capture_manual_frequency(void) {
    channel_frequencies[0] = static_cast<float>(read_com_frequency_code());
}

// Set-up of an instance: reload the memories, then start on a random memory
// channel, seeded by the clock.
static void set_up_radio(void) {
    load_stored_frequencies();
    srand(GetTickCount());
    select_channel(1 + rand() % MEMORY_CHANNELS);
}

void FSAPI radio_gauge_callback(GAUGEHDR *, SINT32 service_id, UINT_PTR) {
    switch (service_id) {
        case PANEL_SERVICE_PRE_QUERY:
            set_up_radio();
            break;
        case PANEL_SERVICE_POST_UPDATE:
            trigger_key_event(KEY_SPOILERS_SET, RADIO_SLATS_VALUE);
            break;
        default:
            break;
    }
}
