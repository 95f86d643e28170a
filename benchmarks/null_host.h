// Two service tables for timing the module: one whose functions return at
// once, the floor every measurement is read against, and one that only
// counts the calls, to check that a floor makes the same host calls as the
// operation it stands beside.
#pragma once

#include "host/gauges.h"

extern PANELS null_panels;
extern PANELS counting_panels;

struct HostCalls {
    int key_events;
    int variable_lookups;
    bool operator==(const HostCalls &other) const {
        return key_events == other.key_events && variable_lookups == other.variable_lookups;
    }
};

// The calls counting_panels received since the last reset.
HostCalls counted_host_calls();
void reset_counted_host_calls();
