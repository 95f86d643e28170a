// Controls of the substitute kernel, for the substitute host and tests only:
// the gauge module never calls these.
#pragma once

#include <stdint.h>

#include "kernel.h"

extern "C" {
// From now on GetTickCount returns `tick_ms` until set again.
KERNEL_API void substitute_kernel_set_tick(uint32_t tick_ms);
// GetTickCount follows the machine's monotonic clock again (the default).
KERNEL_API void substitute_kernel_use_real_clock(void);
}
