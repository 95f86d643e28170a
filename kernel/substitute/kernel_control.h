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

// Told each time the module reports a store that did not reach the memory
// file, with the reason: the failed call and the system's reason, e.g.
// "cannot write /p/FSX Tavelo/StoredFrequencies.n00: No space left on
// device". Called on the thread of the store, inside the module's call.
typedef void (*substitute_kernel_lost_store_listener)(const char *reason, void *context);
// Replaces the listener; null for none (the default).
KERNEL_API void substitute_kernel_listen_for_lost_stores(
    substitute_kernel_lost_store_listener listener, void *context);
}
