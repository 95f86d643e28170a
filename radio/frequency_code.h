// Conversions between the host's frequency code, an unsigned 32-bit integer,
// and the float a channel slot holds it in.
#pragma once

#include "host/gauges.h"

static const float FREQUENCY_CODE_LIMIT = 4294967296.0f;  // 2^32

// True when `slot` truncates toward zero into an unsigned 32-bit integer.
inline bool slot_holds_frequency_code(float slot) {
    return slot > -1.0f && slot < FREQUENCY_CODE_LIMIT;  // false for NaN
}

// The slot's value truncated toward zero. A value with no such integer
// saturates: 2^32 and above give 0xFFFFFFFF, NaN and -1 and below give 0.
inline UINT32 slot_to_frequency_code(float slot) {
    if (slot_holds_frequency_code(slot)) return static_cast<UINT32>(slot);
    return slot >= FREQUENCY_CODE_LIMIT ? 0xFFFFFFFFu : 0;
}
