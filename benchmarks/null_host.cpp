/*
 * Builds two complete service tables at start-up by overwriting slots in a table of traps, so a
 * call to a service left out here lands in a trap. The counting table differs from the do-nothing
 * one in two slots, whose functions add to one shared tally. A caller resets the tally, makes its
 * calls through that table, then reads a copy.
 */
#include "benchmarks/null_host.h"

#include "substitute_host/panels_traps.h"

namespace {

// One tally serves every library pointed at the counting table, so reset it between the two sides
// of a comparison.
HostCalls counted{0, 0};

ERR FSAPI ignore_key_event(ID32, UINT32) { return 0; }
void FSAPI ignore_lookup(MODULE_VAR *) {}
ERR FSAPI count_key_event(ID32, UINT32) {
    ++counted.key_events;
    return 0;
}
void FSAPI count_lookup(MODULE_VAR *) { ++counted.variable_lookups; }
void FSAPI ignore_element_list(ELEMENT_HEADER *) {}
void FSAPI ignore_install(ELEMENT_HEADER *, void *) {}
void FSAPI ignore_generate(ELEMENT_HEADER *, UINT32) {}

}  // namespace

// The simulator's table with the gauge services doing nothing; every other
// slot is a trap.
static PANELS null_table() {
    PANELS table = panels_with_traps();
    table.trigger_key_event = ignore_key_event;
    table.lookup_var = ignore_lookup;
    table.element_list_query = ignore_element_list;
    table.element_list_install = ignore_install;
    table.element_list_initialize = ignore_element_list;
    table.element_list_update = ignore_element_list;
    table.element_list_generate = ignore_generate;
    table.element_list_plot = ignore_element_list;
    table.element_list_kill = ignore_element_list;
    return table;
}

PANELS null_panels = null_table();

// The do-nothing table, but counting the two calls the gauges make.
static PANELS counting_table() {
    PANELS table = null_table();
    table.trigger_key_event = count_key_event;
    table.lookup_var = count_lookup;
    return table;
}

PANELS counting_panels = counting_table();

HostCalls counted_host_calls() { return counted; }

void reset_counted_host_calls() { counted = {0, 0}; }
