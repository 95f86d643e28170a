// The gauge headers of the radio "Com_AR3201" and the slat gauge "Becs".
#include "module/gauge_headers.h"

#include "module/lifecycle.h"
#include "radio/face_elements.h"
#include "radio/mouse_areas.h"
#include "radio/radio_state.h"
#include "slats/slat_controller.h"

static const UINT32 RADIO_DEFAULT_SIZE = 100;
static const UINT32 SLAT_DEFAULT_SIZE = 1;

static ELEMENT_HEADER *const radio_elements[] = {&face_background.header, 0};
static ELEMENT_HEADER *const slat_elements[] = {&slat_placeholder.header, 0};

GAUGEHDR radio_gauge_header = {
    GAUGE_HEADER_VERSION_FS800,            // gauge_header_version
    "Com_AR3201",                      // gauge_name
    radio_elements,                    // elements_list
    gauge_query<radio_elements>,       // query_routine
    gauge_install<radio_elements>,     // install_routine
    gauge_initialize<radio_elements>,  // initialize_routine
    gauge_update<radio_elements>,      // update_routine
    gauge_generate<radio_elements>,    // generate_routine
    gauge_draw<radio_elements>,        // draw_routine
    gauge_kill<radio_elements>,        // kill_routine
    0,                                 // reserved
    RADIO_DEFAULT_SIZE,                // size_x_mm
    0,                                 // size_y_mm
    0.0,                               // x_adjust
    0.0,                               // y_adjust
    0,                                 // user_data
    0,                                 // parameters
    radio_mouse_areas,                 // mouse_rect
    radio_gauge_callback,              // gauge_callback
    {0},                               // user_area
    0,                                 // flags
};

GAUGEHDR slat_gauge_header = {
    GAUGE_HEADER_VERSION_FS800,           // gauge_header_version
    "Becs",                           // gauge_name
    slat_elements,                    // elements_list
    gauge_query<slat_elements>,       // query_routine
    gauge_install<slat_elements>,     // install_routine
    gauge_initialize<slat_elements>,  // initialize_routine
    gauge_update<slat_elements>,      // update_routine
    gauge_generate<slat_elements>,    // generate_routine
    gauge_draw<slat_elements>,        // draw_routine
    gauge_kill<slat_elements>,        // kill_routine
    0,                                // reserved
    SLAT_DEFAULT_SIZE,                // size_x_mm
    0,                                // size_y_mm
    0.0,                              // x_adjust
    0.0,                              // y_adjust
    0,                                // user_data
    0,                                // parameters
    0,                                // mouse_rect
    slat_gauge_callback,              // gauge_callback
    {0},                              // user_area
    0,                                // flags
};
