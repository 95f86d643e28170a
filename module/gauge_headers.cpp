// The gauge headers of the radio "Com_AR3201" and the slat gauge "Becs".
// The host fills the fields after `user_area` and the run-time ones before
// it (adjusts, position, size); the module leaves them 0.
#include "module/gauge_headers.h"

#include "module/lifecycle.h"
#include "radio/face_elements.h"
#include "radio/mouse_areas.h"
#include "radio/radio_state.h"
#include "slats/slat_controller.h"

static const UINT32 RADIO_DEFAULT_SIZE = 100;
static const UINT32 SLAT_DEFAULT_SIZE = 1;

static char radio_gauge_name[] = "Com_AR3201";
static char slat_gauge_name[] = "Becs";

// Each gauge's element list: the one pointer to its root element.
static ELEMENT_HEADER *radio_elements = &face_background.header;
static ELEMENT_HEADER *slat_elements = &slat_placeholder.header;

GAUGEHDR radio_gauge_header = {
    GAUGE_HEADER_VERSION_FS800,         // gauge_header_version
    radio_gauge_name,                   // gauge_name
    &radio_elements,                    // elements_list
    gauge_query<&radio_elements>,       // query_routine
    gauge_install<&radio_elements>,     // install_routine
    gauge_initialize<&radio_elements>,  // initialize_routine
    gauge_update<&radio_elements>,      // update_routine
    gauge_generate<&radio_elements>,    // generate_routine
    gauge_draw<&radio_elements>,        // draw_routine
    gauge_kill<&radio_elements>,        // kill_routine
    0,                                  // reserved1
    RADIO_DEFAULT_SIZE,                 // size_x_mm
    0,                                  // size_y_mm
    0.0f,                               // x_adjust
    0.0f,                               // y_adjust
    0,                                  // reserved2
    0,                                  // reserved3
    {0, 0},                             // position
    0,                                  // reserved4
    radio_mouse_areas,                  // mouse_rect
    radio_gauge_callback,               // gauge_callback
    0,                                  // user_data
    0,                                  // parameters
    0,                                  // usage
    0,                                  // reserved5
    0,                                  // reserved6
    {0, 0},                             // size
    {0.0},                              // user_area
    0,                                  // flags
    0,                                  // reserved7
    {0, 0, 0, {0}},                     // guid
    0,                                  // key_id
    0,                                  // serialize_size_callback
    0,                                  // serialize_callback
    0,                                  // deserialize_callback
    0,                                  // event_size_callback
    0,                                  // process_event_callback
    {0, 0},                             // original_position
};

GAUGEHDR slat_gauge_header = {
    GAUGE_HEADER_VERSION_FS800,        // gauge_header_version
    slat_gauge_name,                   // gauge_name
    &slat_elements,                    // elements_list
    gauge_query<&slat_elements>,       // query_routine
    gauge_install<&slat_elements>,     // install_routine
    gauge_initialize<&slat_elements>,  // initialize_routine
    gauge_update<&slat_elements>,      // update_routine
    gauge_generate<&slat_elements>,    // generate_routine
    gauge_draw<&slat_elements>,        // draw_routine
    gauge_kill<&slat_elements>,        // kill_routine
    0,                                 // reserved1
    SLAT_DEFAULT_SIZE,                 // size_x_mm
    0,                                 // size_y_mm
    0.0f,                              // x_adjust
    0.0f,                              // y_adjust
    0,                                 // reserved2
    0,                                 // reserved3
    {0, 0},                            // position
    0,                                 // reserved4
    0,                                 // mouse_rect
    slat_gauge_callback,               // gauge_callback
    0,                                 // user_data
    0,                                 // parameters
    0,                                 // usage
    0,                                 // reserved5
    0,                                 // reserved6
    {0, 0},                            // size
    {0.0},                             // user_area
    0,                                 // flags
    0,                                 // reserved7
    {0, 0, 0, {0}},                    // guid
    0,                                 // key_id
    0,                                 // serialize_size_callback
    0,                                 // serialize_callback
    0,                                 // deserialize_callback
    0,                                 // event_size_callback
    0,                                 // process_event_callback
    {0, 0},                            // original_position
};
