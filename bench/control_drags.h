// Drags one pixel past the module's thresholds: each event of one turns
// the control one step (the selector dragged left this far, one channel up).
// On the module's limits alone, so the module benchmarks take them without
// the rest of the bench.
#pragma once

#include "radio/radio_limits.h"

inline constexpr int KNOB_DRAG_PX = KNOB_STEP_PX + 1;
inline constexpr int SELECTOR_DRAG_PX = SELECTOR_STEP_PX + 1;
inline constexpr int POWER_DRAG_PX = POWER_STEP_PX + 1;
