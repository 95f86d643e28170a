// The gauge lifecycle routines: each forwards to the host's element-list
// operation of the same stage, for the root element of the gauge's own
// element list. One implementation serves every gauge; a gauge header names
// the instances made for its list, e.g. gauge_query<&radio_elements>.
#pragma once

#include "host/host_services.h"

template <ELEMENT_HEADER **List>
void FSAPI gauge_query(void) {
    host_panels()->element_list_query(*List);
}

template <ELEMENT_HEADER **List>
void FSAPI gauge_install(void *resource_handle) {
    host_panels()->element_list_install(*List, resource_handle);
}

template <ELEMENT_HEADER **List>
void FSAPI gauge_initialize(void) {
    host_panels()->element_list_initialize(*List);
}

template <ELEMENT_HEADER **List>
void FSAPI gauge_update(void) {
    host_panels()->element_list_update(*List);
}

template <ELEMENT_HEADER **List>
void FSAPI gauge_generate(UINT32 phase) {
    host_panels()->element_list_generate(*List, phase);
}

template <ELEMENT_HEADER **List>
void FSAPI gauge_draw(void) {
    host_panels()->element_list_plot(*List);
}

template <ELEMENT_HEADER **List>
void FSAPI gauge_kill(void) {
    host_panels()->element_list_kill(*List);
}
