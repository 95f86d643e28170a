// The host's COM frequency (variable 23), read fresh on every call, through
// the module's one record of it. Inline, as the display reads it on every
// update cycle.
#pragma once

#include "host/host_services.h"

// The module's own: hidden, as where it is defined, so that its code
// reaches it directly rather than through the table of exported addresses.
#pragma GCC visibility push(hidden)

extern MODULE_VAR com_frequency_var;

inline UINT32 read_com_frequency_code(void) {
    return refresh_var(com_frequency_var).var_value.d;
}

#pragma GCC visibility pop
