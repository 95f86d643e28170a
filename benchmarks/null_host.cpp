#include "benchmarks/null_host.h"

namespace {

HostCalls counted{0, 0};

void FSAPI ignore_key_event(ID32, UINT32) {}
void FSAPI ignore_lookup(MODULE_VAR *) {}
void FSAPI count_key_event(ID32, UINT32) { ++counted.key_events; }
void FSAPI count_lookup(MODULE_VAR *) { ++counted.variable_lookups; }
void FSAPI ignore_element_list(ELEMENT_HEADER *) {}
void FSAPI ignore_install(ELEMENT_HEADER *, void *) {}
void FSAPI ignore_generate(ELEMENT_HEADER *, UINT32) {}

}  // namespace

PANELS null_panels = {
    ignore_key_event,     // trigger_key_event
    ignore_lookup,        // lookup_var
    ignore_element_list,  // element_list_query
    ignore_install,       // element_list_install
    ignore_element_list,  // element_list_initialize
    ignore_element_list,  // element_list_update
    ignore_generate,      // element_list_generate
    ignore_element_list,  // element_list_plot
    ignore_element_list,  // element_list_kill
};

// The do-nothing table, but counting the two calls the gauges make.
static PANELS counting_table() {
    PANELS table = null_panels;
    table.trigger_key_event = count_key_event;
    table.lookup_var = count_lookup;
    return table;
}

PANELS counting_panels = counting_table();

HostCalls counted_host_calls() { return counted; }

void reset_counted_host_calls() { counted = {0, 0}; }
