// The simulator's record layout, checked field by field in the 32-bit
// Windows build: each row is a field's byte offset and size as the host
// reads it, each record's total size last. A field out of place does not
// build. Off Windows, pointers are 8 bytes and this file is not compiled.
#include <stddef.h>

#include "host/gauges.h"

#define FIELD(record, field, offset, size)                               \
    static_assert(offsetof(record, field) == (offset) &&                 \
                      sizeof(((record *)0)->field) == (size),            \
                  #record "." #field " sits at " #offset ", " #size " bytes")
#define RECORD(record, size) \
    static_assert(sizeof(record) == (size), #record " is " #size " bytes")

// PIXPOINT
FIELD(PIXPOINT, x, 0, 4);
FIELD(PIXPOINT, y, 4, 4);
RECORD(PIXPOINT, 8);

// PIXBOX
FIELD(PIXBOX, x, 0, 4);
FIELD(PIXBOX, y, 4, 4);
FIELD(PIXBOX, size_x, 8, 4);
FIELD(PIXBOX, size_y, 12, 4);
RECORD(PIXBOX, 16);

// MODULE_VAR
FIELD(MODULE_VAR, id, 0, 4);
FIELD(MODULE_VAR, var_ptr, 4, 4);
FIELD(MODULE_VAR, var_type, 8, 4);
FIELD(MODULE_VAR, var_value, 12, 8);
FIELD(MODULE_VAR, var_old, 20, 8);
RECORD(MODULE_VAR, 28);

// UNIVERSAL_VAR: every member at 0
FIELD(UNIVERSAL_VAR, n, 0, 8);
FIELD(UNIVERSAL_VAR, b, 0, 4);
FIELD(UNIVERSAL_VAR, e, 0, 4);
FIELD(UNIVERSAL_VAR, f, 0, 4);
FIELD(UNIVERSAL_VAR, p, 0, 4);
FIELD(UNIVERSAL_VAR, d, 0, 4);
FIELD(UNIVERSAL_VAR, o, 0, 4);
RECORD(UNIVERSAL_VAR, 8);

// ELEMENT_HEADER
FIELD(ELEMENT_HEADER, element_type, 0, 4);
FIELD(ELEMENT_HEADER, resource_id, 4, 4);
FIELD(ELEMENT_HEADER, position, 8, 8);
FIELD(ELEMENT_HEADER, previous_position, 16, 8);
FIELD(ELEMENT_HEADER, ofs, 24, 8);
FIELD(ELEMENT_HEADER, gauge_header, 32, 4);
FIELD(ELEMENT_HEADER, previous_element, 36, 4);
FIELD(ELEMENT_HEADER, next_element, 40, 4);
FIELD(ELEMENT_HEADER, failure_systems, 44, 4);
FIELD(ELEMENT_HEADER, image_flags, 48, 4);
FIELD(ELEMENT_HEADER, aircraft_special_instrumentation, 52, 4);
FIELD(ELEMENT_HEADER, reserved, 56, 4);
RECORD(ELEMENT_HEADER, 60);

// ELEMENT_STATIC_IMAGE
FIELD(ELEMENT_STATIC_IMAGE, header, 0, 60);
FIELD(ELEMENT_STATIC_IMAGE, image_data, 60, 16);
FIELD(ELEMENT_STATIC_IMAGE, save_buffer, 76, 4);
FIELD(ELEMENT_STATIC_IMAGE, hdc, 80, 4);
FIELD(ELEMENT_STATIC_IMAGE, hbmp, 84, 4);
FIELD(ELEMENT_STATIC_IMAGE, reserved1, 88, 4);
FIELD(ELEMENT_STATIC_IMAGE, reserved2, 92, 4);
RECORD(ELEMENT_STATIC_IMAGE, 96);

// NONLINEARITY
FIELD(NONLINEARITY, pt, 0, 8);
FIELD(NONLINEARITY, value, 8, 8);
FIELD(NONLINEARITY, degrees, 16, 8);
RECORD(NONLINEARITY, 24);

// ELEMENT_NEEDLE
FIELD(ELEMENT_NEEDLE, header, 0, 60);
FIELD(ELEMENT_NEEDLE, source_var, 60, 28);
FIELD(ELEMENT_NEEDLE, source_var_cb, 88, 4);
FIELD(ELEMENT_NEEDLE, display_value_fn, 92, 4);
FIELD(ELEMENT_NEEDLE, angle_fn, 96, 4);
FIELD(ELEMENT_NEEDLE, lag_fn, 100, 4);
FIELD(ELEMENT_NEEDLE, reference, 104, 8);
FIELD(ELEMENT_NEEDLE, nonlinearity_table, 112, 4);
FIELD(ELEMENT_NEEDLE, nonlinearity_table_size, 116, 4);
FIELD(ELEMENT_NEEDLE, max_degrees_per_tick, 120, 4);
FIELD(ELEMENT_NEEDLE, readout_goal, 124, 8);
FIELD(ELEMENT_NEEDLE, theta_goal, 132, 8);
FIELD(ELEMENT_NEEDLE, theta, 140, 8);
FIELD(ELEMENT_NEEDLE, reference_old, 148, 8);
FIELD(ELEMENT_NEEDLE, o0, 156, 8);
FIELD(ELEMENT_NEEDLE, o1, 164, 8);
FIELD(ELEMENT_NEEDLE, o2, 172, 8);
FIELD(ELEMENT_NEEDLE, o3, 180, 8);
FIELD(ELEMENT_NEEDLE, needle_data, 188, 16);
FIELD(ELEMENT_NEEDLE, texture_data, 204, 4);
FIELD(ELEMENT_NEEDLE, texture_handle, 208, 4);
FIELD(ELEMENT_NEEDLE, save_buffer, 212, 4);
FIELD(ELEMENT_NEEDLE, save_position, 216, 8);
FIELD(ELEMENT_NEEDLE, update_cb, 224, 4);
FIELD(ELEMENT_NEEDLE, save_size, 228, 8);
RECORD(ELEMENT_NEEDLE, 236);

// ELEMENT_STRING
FIELD(ELEMENT_STRING, header, 0, 60);
FIELD(ELEMENT_STRING, source_var, 60, 84);
FIELD(ELEMENT_STRING, save_var, 144, 24);
FIELD(ELEMENT_STRING, source_var_cb, 168, 12);
FIELD(ELEMENT_STRING, source_fn, 180, 4);
FIELD(ELEMENT_STRING, string, 184, 4);
FIELD(ELEMENT_STRING, string_old, 188, 4);
FIELD(ELEMENT_STRING, img_size, 192, 8);
FIELD(ELEMENT_STRING, string_data, 200, 4);
FIELD(ELEMENT_STRING, save_buffer, 204, 4);
FIELD(ELEMENT_STRING, fg_color, 208, 4);
FIELD(ELEMENT_STRING, bg_color, 212, 4);
FIELD(ELEMENT_STRING, hilite_color, 216, 4);
FIELD(ELEMENT_STRING, hdc, 220, 4);
FIELD(ELEMENT_STRING, hfont, 224, 4);
FIELD(ELEMENT_STRING, reserved1, 228, 4);
FIELD(ELEMENT_STRING, hbmp, 232, 4);
FIELD(ELEMENT_STRING, reserved2, 236, 4);
FIELD(ELEMENT_STRING, hbrush, 240, 4);
FIELD(ELEMENT_STRING, reserved3, 244, 4);
FIELD(ELEMENT_STRING, font_name, 248, 32);
FIELD(ELEMENT_STRING, font_weight, 280, 4);
FIELD(ELEMENT_STRING, font_charset, 284, 1);
FIELD(ELEMENT_STRING, draw_text_flags, 288, 4);
FIELD(ELEMENT_STRING, max_string_length, 292, 2);
FIELD(ELEMENT_STRING, char_width, 294, 2);
FIELD(ELEMENT_STRING, sel_str, 296, 2);
FIELD(ELEMENT_STRING, sel_end, 298, 2);
FIELD(ELEMENT_STRING, seq, 300, 4);
FIELD(ELEMENT_STRING, save_global_seq, 304, 4);
FIELD(ELEMENT_STRING, char_height, 308, 4);
FIELD(ELEMENT_STRING, update_cb, 312, 4);
FIELD(ELEMENT_STRING, use_user_color, 316, 4);
FIELD(ELEMENT_STRING, user_color, 320, 4);
RECORD(ELEMENT_STRING, 324);

// SEQ_REC
FIELD(SEQ_REC, seq_id, 0, 4);
FIELD(SEQ_REC, sel_str, 4, 4);
FIELD(SEQ_REC, sel_end, 8, 4);
RECORD(SEQ_REC, 12);

// ELEMENT_SLIDER
FIELD(ELEMENT_SLIDER, header, 0, 60);
FIELD(ELEMENT_SLIDER, source_var_x, 60, 28);
FIELD(ELEMENT_SLIDER, source_var_x_cb, 88, 4);
FIELD(ELEMENT_SLIDER, scale_x, 92, 8);
FIELD(ELEMENT_SLIDER, lag_fn_x, 100, 4);
FIELD(ELEMENT_SLIDER, source_var_y, 104, 28);
FIELD(ELEMENT_SLIDER, source_var_y_cb, 132, 4);
FIELD(ELEMENT_SLIDER, scale_y, 136, 8);
FIELD(ELEMENT_SLIDER, lag_fn_y, 144, 4);
FIELD(ELEMENT_SLIDER, slider_data, 148, 16);
FIELD(ELEMENT_SLIDER, save_buffer, 164, 4);
FIELD(ELEMENT_SLIDER, update_x_cb, 168, 4);
FIELD(ELEMENT_SLIDER, update_y_cb, 172, 4);
FIELD(ELEMENT_SLIDER, previous_x, 176, 8);
FIELD(ELEMENT_SLIDER, previous_y, 184, 8);
RECORD(ELEMENT_SLIDER, 192);

// ELEMENT_ICON
FIELD(ELEMENT_ICON, header, 0, 60);
FIELD(ELEMENT_ICON, source_var, 60, 28);
FIELD(ELEMENT_ICON, source_var_cb, 88, 4);
FIELD(ELEMENT_ICON, switch_type, 92, 4);
FIELD(ELEMENT_ICON, switch_count, 96, 4);
FIELD(ELEMENT_ICON, scale, 100, 8);
FIELD(ELEMENT_ICON, offset, 108, 4);
FIELD(ELEMENT_ICON, num_icons, 112, 4);
FIELD(ELEMENT_ICON, cur_icon, 116, 4);
FIELD(ELEMENT_ICON, dst_icon, 120, 4);
FIELD(ELEMENT_ICON, picon_data, 124, 4);
FIELD(ELEMENT_ICON, save_buffer, 128, 4);
FIELD(ELEMENT_ICON, update_cb, 132, 4);
FIELD(ELEMENT_ICON, reserved1, 136, 4);
RECORD(ELEMENT_ICON, 140);

// FAILURE_RECORD
FIELD(FAILURE_RECORD, key, 0, 4);
FIELD(FAILURE_RECORD, action, 4, 4);
FIELD(FAILURE_RECORD, reserved, 8, 4);
RECORD(FAILURE_RECORD, 12);

// IMAGE_SET
FIELD(IMAGE_SET, final, 0, 4);
FIELD(IMAGE_SET, source, 4, 4);
FIELD(IMAGE_SET, reserved1, 8, 4);
FIELD(IMAGE_SET, reserved2, 12, 4);
RECORD(IMAGE_SET, 16);

// MOUSERECT
FIELD(MOUSERECT, rect_type, 0, 4);
FIELD(MOUSERECT, relative_box, 4, 16);
FIELD(MOUSERECT, cursor, 20, 4);
FIELD(MOUSERECT, help_id, 24, 4);
FIELD(MOUSERECT, mouse_flags, 28, 4);
FIELD(MOUSERECT, event_id, 32, 4);
FIELD(MOUSERECT, mouse_function, 36, 4);
FIELD(MOUSERECT, api_data, 40, 4);
RECORD(MOUSERECT, 44);

// MOUSECALLBACK
FIELD(MOUSECALLBACK, relative_point, 0, 8);
FIELD(MOUSECALLBACK, user_data, 8, 4);
FIELD(MOUSECALLBACK, mouse, 12, 4);
FIELD(MOUSECALLBACK, screen_point, 16, 8);
FIELD(MOUSECALLBACK, reserved, 24, 4);
RECORD(MOUSECALLBACK, 28);

// GAUGEHDR
FIELD(GAUGEHDR, gauge_header_version, 0, 4);
FIELD(GAUGEHDR, gauge_name, 4, 4);
FIELD(GAUGEHDR, elements_list, 8, 4);
FIELD(GAUGEHDR, query_routine, 12, 4);
FIELD(GAUGEHDR, install_routine, 16, 4);
FIELD(GAUGEHDR, initialize_routine, 20, 4);
FIELD(GAUGEHDR, update_routine, 24, 4);
FIELD(GAUGEHDR, generate_routine, 28, 4);
FIELD(GAUGEHDR, draw_routine, 32, 4);
FIELD(GAUGEHDR, kill_routine, 36, 4);
FIELD(GAUGEHDR, reserved1, 40, 4);
FIELD(GAUGEHDR, size_x_mm, 44, 4);
FIELD(GAUGEHDR, size_y_mm, 48, 4);
FIELD(GAUGEHDR, x_adjust, 52, 4);
FIELD(GAUGEHDR, y_adjust, 56, 4);
FIELD(GAUGEHDR, reserved2, 60, 4);
FIELD(GAUGEHDR, reserved3, 64, 4);
FIELD(GAUGEHDR, position, 68, 8);
FIELD(GAUGEHDR, reserved4, 76, 4);
FIELD(GAUGEHDR, mouse_rect, 80, 4);
FIELD(GAUGEHDR, gauge_callback, 84, 4);
FIELD(GAUGEHDR, user_data, 88, 4);
FIELD(GAUGEHDR, parameters, 92, 4);
FIELD(GAUGEHDR, usage, 96, 4);
FIELD(GAUGEHDR, reserved5, 100, 4);
FIELD(GAUGEHDR, reserved6, 104, 4);
FIELD(GAUGEHDR, size, 108, 8);
FIELD(GAUGEHDR, user_area, 116, 80);
FIELD(GAUGEHDR, flags, 196, 4);
FIELD(GAUGEHDR, reserved7, 200, 4);
FIELD(GAUGEHDR, guid, 204, 16);
FIELD(GAUGEHDR, key_id, 220, 4);
FIELD(GAUGEHDR, serialize_size_callback, 224, 4);
FIELD(GAUGEHDR, serialize_callback, 228, 4);
FIELD(GAUGEHDR, deserialize_callback, 232, 4);
FIELD(GAUGEHDR, event_size_callback, 236, 4);
FIELD(GAUGEHDR, process_event_callback, 240, 4);
FIELD(GAUGEHDR, original_position, 244, 8);
RECORD(GAUGEHDR, 252);

// GAUGESIMPORT
FIELD(GAUGESIMPORT, PANELSentry.fnID, 0, 4);
FIELD(GAUGESIMPORT, PANELSentry.fnptr, 4, 4);
FIELD(GAUGESIMPORT, nullentry.fnID, 8, 4);
FIELD(GAUGESIMPORT, nullentry.fnptr, 12, 4);
RECORD(GAUGESIMPORT, 16);

// GAUGESLINKAGE
FIELD(GAUGESLINKAGE, ModuleID, 0, 4);
FIELD(GAUGESLINKAGE, ModuleInit, 4, 4);
FIELD(GAUGESLINKAGE, ModuleDeinit, 8, 4);
FIELD(GAUGESLINKAGE, ModuleFlags, 12, 4);
FIELD(GAUGESLINKAGE, ModulePriority, 16, 4);
FIELD(GAUGESLINKAGE, ModuleVersion, 20, 4);
FIELD(GAUGESLINKAGE, gauge_header_ptr[0], 24, 4);  // then 4 bytes a gauge
FIELD(GAUGESLINKAGE, gauge_header_ptr[2], 32, 4);  // the null end
RECORD(GAUGESLINKAGE, 36);

// PANELS: six linkage words, then 80 services
FIELD(PANELS, ModuleID,                           0, 4);
FIELD(PANELS, ModuleInit,                         4, 4);
FIELD(PANELS, ModuleDeinit,                       8, 4);
FIELD(PANELS, ModuleFlags,                       12, 4);
FIELD(PANELS, ModulePriority,                    16, 4);
FIELD(PANELS, ModuleVersion,                     20, 4);
FIELD(PANELS, reserved1,                         24, 4);
FIELD(PANELS, reserved2,                         28, 4);
FIELD(PANELS, reserved3,                         32, 4);
FIELD(PANELS, reserved4,                         36, 4);
FIELD(PANELS, reserved5,                         40, 4);
FIELD(PANELS, is_panel_window_visible_ident,     44, 4);
FIELD(PANELS, tooltip_units_getset,              48, 4);
FIELD(PANELS, reserved7,                         52, 4);
FIELD(PANELS, reserved8,                         56, 4);
FIELD(PANELS, reserved9,                         60, 4);
FIELD(PANELS, reserved10,                        64, 4);
FIELD(PANELS, reserved11,                        68, 4);
FIELD(PANELS, reserved12,                        72, 4);
FIELD(PANELS, reserved13,                        76, 4);
FIELD(PANELS, reserved14,                        80, 4);
FIELD(PANELS, reserved15,                        84, 4);
FIELD(PANELS, reserved16,                        88, 4);
FIELD(PANELS, reserved17,                        92, 4);
FIELD(PANELS, element_list_query,                96, 4);
FIELD(PANELS, element_list_install,             100, 4);
FIELD(PANELS, element_list_initialize,          104, 4);
FIELD(PANELS, element_list_update,              108, 4);
FIELD(PANELS, element_list_generate,            112, 4);
FIELD(PANELS, element_list_plot,                116, 4);
FIELD(PANELS, element_list_erase,               120, 4);
FIELD(PANELS, element_list_kill,                124, 4);
FIELD(PANELS, mouse_list_install,               128, 4);
FIELD(PANELS, mouse_list_register,              132, 4);
FIELD(PANELS, mouse_list_unregister,            136, 4);
FIELD(PANELS, panel_window_toggle,              140, 4);
FIELD(PANELS, trigger_key_event,                144, 4);
FIELD(PANELS, register_var_by_name,             148, 4);
FIELD(PANELS, initialize_var,                   152, 4);
FIELD(PANELS, initialize_var_by_name,           156, 4);
FIELD(PANELS, lookup_var,                       160, 4);
FIELD(PANELS, unregister_var_by_name,           164, 4);
FIELD(PANELS, unregister_all_named_vars,        168, 4);
FIELD(PANELS, reserved18,                       172, 4);
FIELD(PANELS, reserved19,                       176, 4);
FIELD(PANELS, panel_window_close_ident,         180, 4);
FIELD(PANELS, panel_window_open_ident,          184, 4);
FIELD(PANELS, panel_window_toggle_hud_color,    188, 4);
FIELD(PANELS, panel_window_toggle_hud_units,    192, 4);
FIELD(PANELS, radio_stack_popup,                196, 4);
FIELD(PANELS, radio_stack_autoclose,            200, 4);
FIELD(PANELS, check_named_variable,             204, 4);
FIELD(PANELS, register_named_variable,          208, 4);
FIELD(PANELS, get_named_variable_value,         212, 4);
FIELD(PANELS, get_named_variable_typed_value,   216, 4);
FIELD(PANELS, set_named_variable_value,         220, 4);
FIELD(PANELS, set_named_variable_typed_value,   224, 4);
FIELD(PANELS, reserved26,                       228, 4);
FIELD(PANELS, reserved27,                       232, 4);
FIELD(PANELS, get_name_of_named_variable,       236, 4);
FIELD(PANELS, reserved29,                       240, 4);
FIELD(PANELS, panel_resource_string_get,        244, 4);
FIELD(PANELS, panel_window_toggle_menu_id,      248, 4);
FIELD(PANELS, reserved30,                       252, 4);
FIELD(PANELS, reserved31,                       256, 4);
FIELD(PANELS, element_use_color,                260, 4);
FIELD(PANELS, set_gauge_flags,                  264, 4);
FIELD(PANELS, get_gauge_flags,                  268, 4);
FIELD(PANELS, gauge_calculator_code_precompile, 272, 4);
FIELD(PANELS, execute_calculator_code,          276, 4);
FIELD(PANELS, format_calculator_string,         280, 4);
FIELD(PANELS, reserved32,                       284, 4);
FIELD(PANELS, reserved33,                       288, 4);
FIELD(PANELS, get_units_enum,                   292, 4);
FIELD(PANELS, get_aircraft_var_enum,            296, 4);
FIELD(PANELS, aircraft_varget,                  300, 4);
FIELD(PANELS, panel_register_c_callback,        304, 4);
FIELD(PANELS, panel_get_registered_c_callback,  308, 4);
FIELD(PANELS, panel_get_aircraft_c_callback,    312, 4);
FIELD(PANELS, send_key_event,                   316, 4);
FIELD(PANELS, register_key_event_handler,       320, 4);
FIELD(PANELS, unregister_key_event_handler,     324, 4);
FIELD(PANELS, reserved34,                       328, 4);
FIELD(PANELS, reserved35,                       332, 4);
FIELD(PANELS, process_shared_event_out,         336, 4);
FIELD(PANELS, is_master,                        340, 4);
RECORD(PANELS, 344);
