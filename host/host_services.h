// The host's service table, as the module reaches it: the host writes the
// table's address into ImportTable before it calls any gauge code, and no
// routine tests it.
#pragma once

#include "host/gauges.h"

extern "C" GAUGESIMPORT ImportTable;

inline PANELS *host_panels() { return ImportTable.PANELSentry.fnptr; }

// Sends one key event; the host's result is not used.
inline void trigger_key_event(ID32 event_id, UINT32 value) {
    host_panels()->trigger_key_event(event_id, value);
}

// Refreshes `var` from the host and returns it, for reading right away:
// `var_value.d` for a BCD variable, `var_value.n` for a number.
inline const MODULE_VAR &refresh_var(MODULE_VAR &var) {
    host_panels()->lookup_var(&var);
    return var;
}
