// The slat gauge "Becs": drives the automatic leading-edge slats from
// airspeed, flap position and the G force, every update cycle.
#pragma once

#include "host/gauges.h"

// The module's own: hidden, as where it is defined, so that its code
// reaches it directly rather than through the table of exported addresses.
#pragma GCC visibility push(hidden)

enum { BITMAP_SLAT_PLACEHOLDER = 141 };  // 1 x 1, 24 bits

// The gauge the placeholder belongs to (with the module's gauge headers).
extern GAUGEHDR slat_gauge_header;

extern ELEMENT_STATIC_IMAGE slat_placeholder;

extern float slat_prev_airspeed;  // knots, as seen on the previous cycle
extern SINT32 slat_prev_state;    // +1 deployed, -1 retracted, 0 before any

void FSAPI slat_gauge_callback(GAUGEHDR *gauge, SINT32 service_id,
                               UINT_PTR extra_data);

#pragma GCC visibility pop
