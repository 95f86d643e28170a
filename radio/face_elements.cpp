// The radio's element records, from the last drawn to the first, so each
// can name its child. Positions are pixels on the face. Every record names
// the radio's gauge header, as the host's own element records do; fields
// the host fills at run time are 0.
#include "radio/face_elements.h"

#include "radio/display_callbacks.h"

static const FLAGS FACE_IMAGE_FLAGS = IMAGE_USE_TRANSPARENCY;
static const FLAGS DISPLAY_IMAGE_FLAGS =
    IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE | IMAGE_USE_BRIGHT;
static const FLAGS PART_IMAGE_FLAGS = IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE;

static const COLOR32 DISPLAY_TEXT_COLOR = 0x010101;
static const COLOR32 DISPLAY_BACKGROUND_COLOR = 0x000000;
static const COLOR32 DISPLAY_HIGHLIGHT_COLOR = 0x5C5C5C;
static const SINT32 KNOB_IMAGES = 2;

ELEMENT_SLIDER power_indicator = {
    {
        ELEMENT_TYPE_SLIDER,     // element_type
        BITMAP_POWER_INDICATOR,  // resource_id
        {44, 30},                // position
        {0, 0},                  // previous_position
        {0, 0},                  // ofs
        &radio_gauge_header,     // gauge_header
        0,                       // previous_element
        0,                       // next_element
        0,                       // failure_systems
        PART_IMAGE_FLAGS,        // image_flags
        0,                       // aircraft_special_instrumentation
        0,                       // reserved
    },
    {MODULE_VAR_NONE, 0, VAR_TYPE_NONE, {0}, {0}},  // source_var_x
    0,                                              // source_var_x_cb
    0.0,                                            // scale_x
    0,                                              // lag_fn_x
    {MODULE_VAR_NONE, 0, VAR_TYPE_NONE, {0}, {0}},  // source_var_y
    0,                                              // source_var_y_cb
    1.0,                                            // scale_y
    0,                                              // lag_fn_y
    {0, 0, 0, 0},                                   // slider_data
    0,                                              // save_buffer
    0,                                              // update_x_cb
    power_indicator_cb,                             // update_y_cb
    0.0,                                            // previous_x
    0.0,                                            // previous_y
};

static ELEMENT_HEADER *after_selector_pointer[] = {&power_indicator.header, 0};

ELEMENT_NEEDLE selector_pointer = {
    {
        ELEMENT_TYPE_NEEDLE,      // element_type
        BITMAP_SELECTOR_POINTER,  // resource_id
        {42, 134},                // position
        {0, 0},                   // previous_position
        {10, 10},                 // ofs
        &radio_gauge_header,      // gauge_header
        0,                        // previous_element
        after_selector_pointer,   // next_element
        0,                        // failure_systems
        PART_IMAGE_FLAGS,         // image_flags
        0,                        // aircraft_special_instrumentation
        0,                        // reserved
    },
    {MODULE_VAR_NONE, 0, VAR_TYPE_NONE, {0}, {0}},  // source_var
    0,                                              // source_var_cb
    0,                                              // display_value_fn
    0,                                              // angle_fn
    0,                                              // lag_fn
    {0, 0},                                         // reference
    0,                                              // nonlinearity_table
    0,                                              // nonlinearity_table_size
    0,                                              // max_degrees_per_tick
    0.0,                                            // readout_goal
    0.0,                                            // theta_goal
    0.0,                                            // theta
    {0, 0},                                         // reference_old
    {0, 0},                                         // o0
    {0, 0},                                         // o1
    {0, 0},                                         // o2
    {0, 0},                                         // o3
    {0, 0, 0, 0},                                   // needle_data
    0,                                              // texture_data
    0,                                              // texture_handle
    0,                                              // save_buffer
    {0, 0},                                         // save_position
    selector_pointer_cb,                            // update_cb
    {0, 0},                                         // save_size
};

static ELEMENT_HEADER *after_selector_knob[] = {&selector_pointer.header, 0};

ELEMENT_ICON selector_knob_icon = {
    {
        ELEMENT_TYPE_ICON,    // element_type
        BITMAP_SMALL_KNOB_0,  // resource_id
        {27, 119},            // position
        {0, 0},               // previous_position
        {0, 0},               // ofs
        &radio_gauge_header,  // gauge_header
        0,                    // previous_element
        after_selector_knob,  // next_element
        0,                    // failure_systems
        PART_IMAGE_FLAGS,     // image_flags
        0,                    // aircraft_special_instrumentation
        0,                    // reserved
    },
    {MODULE_VAR_NONE, 0, VAR_TYPE_NONE, {0}, {0}},  // source_var
    0,                                              // source_var_cb
    ICON_SWITCH_TYPE_SET_CUR_ICON,                  // switch_type
    0,                                              // switch_count
    0.0,                                            // scale
    0,                                              // offset
    KNOB_IMAGES,                                    // num_icons
    0,                                              // cur_icon
    0,                                              // dst_icon
    0,                                              // picon_data
    0,                                              // save_buffer
    selector_knob_icon_cb,                          // update_cb
    0,                                              // reserved1
};

static ELEMENT_HEADER *after_inner_knob[] = {&selector_knob_icon.header, 0};

ELEMENT_ICON inner_knob_icon = {
    {
        ELEMENT_TYPE_ICON,    // element_type
        BITMAP_SMALL_KNOB_0,  // resource_id
        {102, 123},           // position
        {0, 0},               // previous_position
        {0, 0},               // ofs
        &radio_gauge_header,  // gauge_header
        0,                    // previous_element
        after_inner_knob,     // next_element
        0,                    // failure_systems
        PART_IMAGE_FLAGS,     // image_flags
        0,                    // aircraft_special_instrumentation
        0,                    // reserved
    },
    {MODULE_VAR_NONE, 0, VAR_TYPE_NONE, {0}, {0}},  // source_var
    0,                                              // source_var_cb
    ICON_SWITCH_TYPE_SET_CUR_ICON,                  // switch_type
    0,                                              // switch_count
    0.0,                                            // scale
    0,                                              // offset
    KNOB_IMAGES,                                    // num_icons
    0,                                              // cur_icon
    0,                                              // dst_icon
    0,                                              // picon_data
    0,                                              // save_buffer
    inner_knob_icon_cb,                             // update_cb
    0,                                              // reserved1
};

static ELEMENT_HEADER *after_outer_knob[] = {&inner_knob_icon.header, 0};

ELEMENT_ICON outer_knob_icon = {
    {
        ELEMENT_TYPE_ICON,    // element_type
        BITMAP_LARGE_KNOB_0,  // resource_id
        {96, 118},            // position
        {0, 0},               // previous_position
        {0, 0},               // ofs
        &radio_gauge_header,  // gauge_header
        0,                    // previous_element
        after_outer_knob,     // next_element
        0,                    // failure_systems
        PART_IMAGE_FLAGS,     // image_flags
        0,                    // aircraft_special_instrumentation
        0,                    // reserved
    },
    {MODULE_VAR_NONE, 0, VAR_TYPE_NONE, {0}, {0}},  // source_var
    0,                                              // source_var_cb
    ICON_SWITCH_TYPE_SET_CUR_ICON,                  // switch_type
    0,                                              // switch_count
    0.0,                                            // scale
    0,                                              // offset
    KNOB_IMAGES,                                    // num_icons
    0,                                              // cur_icon
    0,                                              // dst_icon
    0,                                              // picon_data
    0,                                              // save_buffer
    outer_knob_icon_cb,                             // update_cb
    0,                                              // reserved1
};

static ELEMENT_HEADER *after_display[] = {&outer_knob_icon.header, 0};

ELEMENT_STRING frequency_display = {
    {
        ELEMENT_TYPE_STRING,  // element_type
        RESOURCE_NONE,        // resource_id
        {30, 70},             // position
        {0, 0},               // previous_position
        {0, 0},               // ofs
        &radio_gauge_header,  // gauge_header
        0,                    // previous_element
        after_display,        // next_element
        0,                    // failure_systems
        DISPLAY_IMAGE_FLAGS,  // image_flags
        0,                    // aircraft_special_instrumentation
        0,                    // reserved
    },
    {
        {COM_FREQUENCY, 0, VAR_TYPE_NONE, {0}, {0}},
        {MODULE_VAR_NONE, 0, VAR_TYPE_NONE, {0}, {0}},
        {MODULE_VAR_NONE, 0, VAR_TYPE_NONE, {0}, {0}},
    },
    {0, 0, 0},                 // save_var
    {0, 0, 0},                 // source_var_cb
    0,                         // source_fn
    0,                         // string
    0,                         // string_old
    {115, 26},                 // img_size
    0,                         // string_data
    0,                         // save_buffer
    DISPLAY_TEXT_COLOR,        // fg_color
    DISPLAY_BACKGROUND_COLOR,  // bg_color
    DISPLAY_HIGHLIGHT_COLOR,   // hilite_color
    0,                         // hdc
    0,                         // hfont
    0,                         // reserved1
    0,                         // hbmp
    0,                         // reserved2
    0,                         // hbrush
    0,                         // reserved3
    "Quartz",                  // font_name
    FW_BOLD,                   // font_weight
    DEFAULT_CHARSET,           // font_charset
    DT_CENTER,                 // draw_text_flags
    DISPLAY_TEXT_CHARS,        // max_string_length
    0,                         // char_width
    0,                         // sel_str
    0,                         // sel_end
    0,                         // seq
    0,                         // save_global_seq
    0,                         // char_height
    display_text_cb,           // update_cb
    0,                         // use_user_color
    0,                         // user_color
};

static ELEMENT_HEADER *after_face[] = {&frequency_display.header, 0};

ELEMENT_STATIC_IMAGE face_background = {
    {
        ELEMENT_TYPE_STATIC_IMAGE,  // element_type
        BITMAP_FACE,                // resource_id
        {0, 0},                     // position
        {0, 0},                     // previous_position
        {0, 0},                     // ofs
        &radio_gauge_header,        // gauge_header
        0,                          // previous_element
        after_face,                 // next_element
        0,                          // failure_systems
        FACE_IMAGE_FLAGS,           // image_flags
        0,                          // aircraft_special_instrumentation
        0,                          // reserved
    },
    {0, 0, 0, 0},  // image_data
    0,             // save_buffer
    0,             // hdc
    0,             // hbmp
    0,             // reserved1
    0,             // reserved2
};
