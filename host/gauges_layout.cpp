// The simulator's record layout, checked field by field in both Windows
// builds: each row is a field's byte offset and size as the host reads it,
// each record's total size last, in one table for 32-bit Windows and one
// for 64-bit Windows; then each number the simulator reads (events,
// variables, services, flags, versions) at its value, the same on both. A
// field out of place or a number mistyped does not build. Off Windows,
// records keep their natural alignment and this file is not compiled.
#include <stddef.h>

#include "host/gauges.h"

// Turns a written-down record layout and list of constants into compile-time checks, so that a
// mismatch with host/gauges.h stops the build and nothing is left to run. Each row becomes one
// static_assert: FIELD pins a member's offset and width, RECORD the whole size, and VALUE, further
// down, a constant. The _WIN64 test picks one of the two layout tables, so a single build proves
// only its own pointer width and both must be built after a record changes. The constants after
// the #endif are checked in either build.
#define FIELD(record, field, offset, size)                               \
    static_assert(offsetof(record, field) == (offset) &&                 \
                      sizeof(((record *)0)->field) == (size),            \
                  #record "." #field " sits at " #offset ", " #size " bytes")
// FIELD can't see a member added after the last listed one, or padding at the end; the total size
// does. That total is also the stride when records lie side by side in an array, so a wrong tail
// would misplace each record after the first.
#define RECORD(record, size) \
    static_assert(sizeof(record) == (size), #record " is " #size " bytes")

#if !defined(_WIN64)

// 32-bit Windows

// PIXPOINT
FIELD(PIXPOINT, x, 0, 4);
// The sizeof in FIELD takes a member through a null record pointer, which is fine because sizeof
// doesn't evaluate its operand. Only place and width are compared: a member changed from a signed
// to an unsigned type of the same width still passes.
FIELD(PIXPOINT, y, 4, 4);
RECORD(PIXPOINT, 8);

// PIXBOX
FIELD(PIXBOX, x, 0, 4);
FIELD(PIXBOX, y, 4, 4);
// The width and height follow the corner at 8 and 12, so the box is four 4-byte numbers, 16 bytes.
// MOUSERECT's relative_box is given the same 16 bytes, and resizing this record would move what
// follows it there.
FIELD(PIXBOX, size_x, 8, 4);
FIELD(PIXBOX, size_y, 12, 4);
RECORD(PIXBOX, 16);

// MODULE_VAR
FIELD(MODULE_VAR, id, 0, 4);
// A pointer, 4 bytes here and 8 in the other table. It is the one member of this record whose
// width differs between the builds, and it accounts for the whole growth from 28 to 32 bytes.
FIELD(MODULE_VAR, var_ptr, 4, 4);
FIELD(MODULE_VAR, var_type, 8, 4);
// Offset 12 is not a multiple of 8, so the 4-byte packing matters on 32-bit Windows too. With the
// compiler's default 8-byte alignment this value would move to 16, var_old to 24, and the record
// would grow from 28 to 32 bytes.
FIELD(MODULE_VAR, var_value, 12, 8);
FIELD(MODULE_VAR, var_old, 20, 8);
RECORD(MODULE_VAR, 28);

// UNIVERSAL_VAR: every member at 0
FIELD(UNIVERSAL_VAR, n, 0, 8);
// Offset 0 for each member is what makes this a union: writing one overwrites the others. The
// narrower members cover only the first 4 of the 8 bytes, so storing one leaves the upper half as
// it was.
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
// Three 8-byte members in a row, 8 to 31, each the size of a PIXPOINT. They hold no pointers, so
// everything up to offset 32 is the same in both builds.
FIELD(ELEMENT_HEADER, position, 8, 8);
FIELD(ELEMENT_HEADER, previous_position, 16, 8);
FIELD(ELEMENT_HEADER, ofs, 24, 8);
// The pointer-sized run starts here: four members of 4 bytes take 32 to 47, and three plain 4-byte
// words close the record at 60. With 8-byte pointers the same run ends at 64 and the record at 76.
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
// The 16 bytes match IMAGE_SET's size in this table, as 32 match it in the 64-bit one. Adding a
// member to IMAGE_SET would therefore move save_buffer and all that follows.
FIELD(ELEMENT_STATIC_IMAGE, image_data, 60, 16);
FIELD(ELEMENT_STATIC_IMAGE, save_buffer, 76, 4);
FIELD(ELEMENT_STATIC_IMAGE, hdc, 80, 4);
FIELD(ELEMENT_STATIC_IMAGE, hbmp, 84, 4);
FIELD(ELEMENT_STATIC_IMAGE, reserved1, 88, 4);
FIELD(ELEMENT_STATIC_IMAGE, reserved2, 92, 4);
RECORD(ELEMENT_STATIC_IMAGE, 96);

// NONLINEARITY
FIELD(NONLINEARITY, pt, 0, 8);
// The 8-byte point comes first, so both 8-byte numbers fall on multiples of 8 and the record has
// no gaps at any packing: 8 + 8 + 8 = 24.
FIELD(NONLINEARITY, value, 8, 8);
FIELD(NONLINEARITY, degrees, 16, 8);
RECORD(NONLINEARITY, 24);

// ELEMENT_NEEDLE
FIELD(ELEMENT_NEEDLE, header, 0, 60);
// 28 bytes, the size of a whole MODULE_VAR, so the variable is held inside the needle and not
// pointed to. Its callback follows directly at 60 + 28 = 88.
FIELD(ELEMENT_NEEDLE, source_var, 60, 28);
FIELD(ELEMENT_NEEDLE, source_var_cb, 88, 4);
FIELD(ELEMENT_NEEDLE, display_value_fn, 92, 4);
FIELD(ELEMENT_NEEDLE, angle_fn, 96, 4);
FIELD(ELEMENT_NEEDLE, lag_fn, 100, 4);
FIELD(ELEMENT_NEEDLE, reference, 104, 8);
// The table is reached through a pointer, with its length in the next member, so the number of
// NONLINEARITY entries doesn't affect the needle's size.
FIELD(ELEMENT_NEEDLE, nonlinearity_table, 112, 4);
FIELD(ELEMENT_NEEDLE, nonlinearity_table_size, 116, 4);
FIELD(ELEMENT_NEEDLE, max_degrees_per_tick, 120, 4);
// Eight 8-byte values run from here through o3: 124 + 8 x 8 = 188, where needle_data begins. 124
// is not a multiple of 8, so default alignment would push the whole run 4 bytes along.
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
// The handle is 4 bytes in both builds, unlike the members on either side of it. Widening it to
// pointer size would go unnoticed here, where both are 4 bytes, and fail only in the 64-bit table.
FIELD(ELEMENT_NEEDLE, texture_handle, 208, 4);
FIELD(ELEMENT_NEEDLE, save_buffer, 212, 4);
FIELD(ELEMENT_NEEDLE, save_position, 216, 8);
FIELD(ELEMENT_NEEDLE, update_cb, 224, 4);
FIELD(ELEMENT_NEEDLE, save_size, 228, 8);
RECORD(ELEMENT_NEEDLE, 236);

// ELEMENT_STRING
FIELD(ELEMENT_STRING, header, 0, 60);
// The three source members are arrays of three: 84 is 3 x 28 for the variables, 24 is 3 x 8 for
// the saved values and 12 is 3 x 4 for the callbacks. A fourth slot would add 28 + 8 + 4 = 40
// bytes ahead of source_fn.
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
// Seven 4-byte members run from here through reserved3, each handle but hfont followed by a
// reserved word: 220 + 7 x 4 = 248. All seven double in width on 64-bit Windows, so the reserved
// ones must keep a pointer-sized type.
FIELD(ELEMENT_STRING, hdc, 220, 4);
FIELD(ELEMENT_STRING, hfont, 224, 4);
FIELD(ELEMENT_STRING, reserved1, 228, 4);
FIELD(ELEMENT_STRING, hbmp, 232, 4);
FIELD(ELEMENT_STRING, reserved2, 236, 4);
FIELD(ELEMENT_STRING, hbrush, 240, 4);
FIELD(ELEMENT_STRING, reserved3, 244, 4);
FIELD(ELEMENT_STRING, font_name, 248, 32);
FIELD(ELEMENT_STRING, font_weight, 280, 4);
// One byte, then three of padding up to 288. Here the width check does work the offsets can't:
// widening the member to 4 bytes would fill the padding and leave each later offset and the total
// of 324 unchanged.
FIELD(ELEMENT_STRING, font_charset, 284, 1);
FIELD(ELEMENT_STRING, draw_text_flags, 288, 4);
FIELD(ELEMENT_STRING, max_string_length, 292, 2);
FIELD(ELEMENT_STRING, char_width, 294, 2);
// The selection bounds are 2 bytes each here but 4 bytes each in SEQ_REC under the same names.
// Code copying from SEQ_REC into the string narrows them, so a value has to fit in 16 bits.
FIELD(ELEMENT_STRING, sel_str, 296, 2);
FIELD(ELEMENT_STRING, sel_end, 298, 2);
// Pointer-sized, 4 bytes here and 8 in the 64-bit table, while save_global_seq after it stays at
// 4. The two are not interchangeable in type, though their widths agree in this build.
FIELD(ELEMENT_STRING, seq, 300, 4);
FIELD(ELEMENT_STRING, save_global_seq, 304, 4);
FIELD(ELEMENT_STRING, char_height, 308, 4);
FIELD(ELEMENT_STRING, update_cb, 312, 4);
FIELD(ELEMENT_STRING, use_user_color, 316, 4);
FIELD(ELEMENT_STRING, user_color, 320, 4);
RECORD(ELEMENT_STRING, 324);

// SEQ_REC
FIELD(SEQ_REC, seq_id, 0, 4);
// Three plain 4-byte words with no pointer among them, which is why the 64-bit table repeats these
// rows unchanged.
FIELD(SEQ_REC, sel_str, 4, 4);
FIELD(SEQ_REC, sel_end, 8, 4);
RECORD(SEQ_REC, 12);

// ELEMENT_SLIDER
FIELD(ELEMENT_SLIDER, header, 0, 60);
FIELD(ELEMENT_SLIDER, source_var_x, 60, 28);
FIELD(ELEMENT_SLIDER, source_var_x_cb, 88, 4);
// The first axis takes 28 + 4 + 8 + 4 = 44 bytes from 60, and the second repeats the same four
// members from 104 to 148. The 8-byte scale at 92 again relies on 4-byte packing, since 92 is not
// a multiple of 8.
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
// The two remembered positions are 8 bytes each, like the scales, and come after the update
// callbacks, not in the per-axis blocks. They end the record at 184 + 8 = 192.
FIELD(ELEMENT_SLIDER, previous_x, 176, 8);
FIELD(ELEMENT_SLIDER, previous_y, 184, 8);
RECORD(ELEMENT_SLIDER, 192);

// ELEMENT_ICON
FIELD(ELEMENT_ICON, header, 0, 60);
FIELD(ELEMENT_ICON, source_var, 60, 28);
FIELD(ELEMENT_ICON, source_var_cb, 88, 4);
FIELD(ELEMENT_ICON, switch_type, 92, 4);
FIELD(ELEMENT_ICON, switch_count, 96, 4);
// The 8-byte scale sits at 100, which default alignment would round up to 104, moving offset and
// each member after it.
FIELD(ELEMENT_ICON, scale, 100, 8);
FIELD(ELEMENT_ICON, offset, 108, 4);
FIELD(ELEMENT_ICON, num_icons, 112, 4);
FIELD(ELEMENT_ICON, cur_icon, 116, 4);
FIELD(ELEMENT_ICON, dst_icon, 120, 4);
// One pointer, not an embedded IMAGE_SET: it takes 4 bytes where a set takes 16. The number of
// icons can therefore vary without changing the element's size.
FIELD(ELEMENT_ICON, picon_data, 124, 4);
FIELD(ELEMENT_ICON, save_buffer, 128, 4);
FIELD(ELEMENT_ICON, update_cb, 132, 4);
FIELD(ELEMENT_ICON, reserved1, 136, 4);
RECORD(ELEMENT_ICON, 140);

// FAILURE_RECORD
FIELD(FAILURE_RECORD, key, 0, 4);
// The key and the action stay 4 bytes wide in both builds. Only the reserved member is
// pointer-sized, so laying out entries as three equal words would hold on 32-bit Windows alone.
FIELD(FAILURE_RECORD, action, 4, 4);
FIELD(FAILURE_RECORD, reserved, 8, 4);
RECORD(FAILURE_RECORD, 12);

// IMAGE_SET
FIELD(IMAGE_SET, final, 0, 4);
// Four pointer-sized members and nothing else, so the set is 4 x 4 = 16 bytes here and exactly
// doubles to 32 on 64-bit Windows.
FIELD(IMAGE_SET, source, 4, 4);
FIELD(IMAGE_SET, reserved1, 8, 4);
FIELD(IMAGE_SET, reserved2, 12, 4);
RECORD(IMAGE_SET, 16);

// MOUSERECT
FIELD(MOUSERECT, rect_type, 0, 4);
FIELD(MOUSERECT, relative_box, 4, 16);
// From here to event_id come four 4-byte numbers, so the first 36 bytes of a mouse rect are the
// same in both builds. Only the function and its data, the last two members, change width.
FIELD(MOUSERECT, cursor, 20, 4);
FIELD(MOUSERECT, help_id, 24, 4);
FIELD(MOUSERECT, mouse_flags, 28, 4);
FIELD(MOUSERECT, event_id, 32, 4);
FIELD(MOUSERECT, mouse_function, 36, 4);
FIELD(MOUSERECT, api_data, 40, 4);
RECORD(MOUSERECT, 44);

// MOUSECALLBACK
FIELD(MOUSECALLBACK, relative_point, 0, 8);
// The caller's data and the mouse pointer sit between the two points, so widening them to 8 bytes
// each moves the second point from 16 to 24.
FIELD(MOUSECALLBACK, user_data, 8, 4);
FIELD(MOUSECALLBACK, mouse, 12, 4);
FIELD(MOUSECALLBACK, screen_point, 16, 8);
FIELD(MOUSECALLBACK, reserved, 24, 4);
RECORD(MOUSECALLBACK, 28);

// GAUGEHDR
FIELD(GAUGEHDR, gauge_header_version, 0, 4);
// Ten pointer-sized members run from here through reserved1, which puts size_x_mm at 4 + 10 x 4 =
// 44. With 8-byte pointers the same sum gives 84.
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
// Width 4 in both tables, while reserved4 and reserved6 on either side of it are pointer-sized.
// The reserved members can't all be given one type: this one must stay a 4-byte number.
FIELD(GAUGEHDR, reserved5, 100, 4);
FIELD(GAUGEHDR, reserved6, 104, 4);
FIELD(GAUGEHDR, size, 108, 8);
// 80 bytes in both builds, so the area doesn't grow with the pointer size. Whatever a gauge keeps
// here must fit in 80 bytes on 64-bit Windows as well, where a pointer takes twice the room.
FIELD(GAUGEHDR, user_area, 116, 80);
FIELD(GAUGEHDR, flags, 196, 4);
FIELD(GAUGEHDR, reserved7, 200, 4);
FIELD(GAUGEHDR, guid, 204, 16);
FIELD(GAUGEHDR, key_id, 220, 4);
// Five callbacks in a row, 224 to 243, followed by the 8-byte original_position that ends the
// record at 252. In the 64-bit table they take 40 bytes, from 304 to 343.
FIELD(GAUGEHDR, serialize_size_callback, 224, 4);
FIELD(GAUGEHDR, serialize_callback, 228, 4);
FIELD(GAUGEHDR, deserialize_callback, 232, 4);
FIELD(GAUGEHDR, event_size_callback, 236, 4);
FIELD(GAUGEHDR, process_event_callback, 240, 4);
FIELD(GAUGEHDR, original_position, 244, 8);
RECORD(GAUGEHDR, 252);

// GAUGESIMPORT
FIELD(GAUGESIMPORT, PANELSentry.fnID, 0, 4);
// FIELD pastes its second argument as written, so a dotted path into a nested member works like a
// plain name. Each entry is an id and a pointer, 8 bytes, and the null entry therefore starts at
// 8.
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
// Index 2 is the last slot, so the array holds two gauges and the terminator: 24 + 3 x 4 = 36. A
// third gauge would move the terminator to index 3 at offset 36 and the total to 40. The row
// checks the slot's place, not that it holds null.
FIELD(GAUGESLINKAGE, gauge_header_ptr[2], 32, 4);  // the null end
RECORD(GAUGESLINKAGE, 36);

// PANELS: six linkage words, then 80 services
FIELD(PANELS, ModuleID,                           0, 4);
FIELD(PANELS, ModuleInit,                         4, 4);
FIELD(PANELS, ModuleDeinit,                       8, 4);
FIELD(PANELS, ModuleFlags,                       12, 4);
FIELD(PANELS, ModulePriority,                    16, 4);
FIELD(PANELS, ModuleVersion,                     20, 4);
// The first service slot. Slot n sits at 24 + 4 x (n - 1), so the 80th, is_master, is at 24 + 316
// = 340 and the table ends at 344.
FIELD(PANELS, reserved1,                         24, 4);
FIELD(PANELS, reserved2,                         28, 4);
FIELD(PANELS, reserved3,                         32, 4);
FIELD(PANELS, reserved4,                         36, 4);
FIELD(PANELS, reserved5,                         40, 4);
FIELD(PANELS, is_panel_window_visible_ident,     44, 4);
// Reserved members hold the places of real slots: dropping one would shift each later service by 4
// bytes, and calls through the table would reach the wrong function.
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
// Nineteenth slot, since (96 - 24) / 4 = 18 slots come before it. The eight list routines follow
// one another to offset 124. All slots are the same width, so exchanging two would leave the total
// at 344, and only these named rows would catch it.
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
// A slot's place can be carried between the two tables: double its distance from 24 and add 32.
// Here (144 - 24) x 2 + 32 = 272, which is the 64-bit offset.
FIELD(PANELS, trigger_key_event,                144, 4);
FIELD(PANELS, register_var_by_name,             148, 4);
FIELD(PANELS, initialize_var,                   152, 4);
FIELD(PANELS, initialize_var_by_name,           156, 4);
FIELD(PANELS, lookup_var,                       160, 4);
FIELD(PANELS, unregister_var_by_name,           164, 4);
FIELD(PANELS, unregister_all_named_vars,        168, 4);
// The number in a reserved name is not its slot number: this one is the 38th slot, as (172 - 24) /
// 4 = 37 come before it. Count from the offset, not from the name.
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
// A service row proves the slot's place and that it is pointer-sized, not its signature. A wrong
// parameter list or calling convention in the declaration would still pass.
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
// The last service. A slot appended after it leaves these FIELD rows passing and is caught only by
// the total below.
FIELD(PANELS, is_master,                        340, 4);
RECORD(PANELS, 344);

#else

// 64-bit Windows: the same records with 8-byte pointers, packed to 4 bytes

// PIXPOINT, PIXBOX, NONLINEARITY and SEQ_REC as on 32-bit Windows
FIELD(PIXPOINT, x, 0, 4);
// This table has to be kept in step by hand with the one above: a member added to a record needs a
// row in each, with its own offsets. These four records hold no pointers, so their rows must stay
// equal to the 32-bit ones.
FIELD(PIXPOINT, y, 4, 4);
RECORD(PIXPOINT, 8);
FIELD(PIXBOX, x, 0, 4);
FIELD(PIXBOX, y, 4, 4);
FIELD(PIXBOX, size_x, 8, 4);
FIELD(PIXBOX, size_y, 12, 4);
RECORD(PIXBOX, 16);
FIELD(NONLINEARITY, pt, 0, 8);
FIELD(NONLINEARITY, value, 8, 8);
FIELD(NONLINEARITY, degrees, 16, 8);
RECORD(NONLINEARITY, 24);
FIELD(SEQ_REC, seq_id, 0, 4);
FIELD(SEQ_REC, sel_str, 4, 4);
FIELD(SEQ_REC, sel_end, 8, 4);
RECORD(SEQ_REC, 12);

// UNIVERSAL_VAR: every member at 0, the pointer filling all 8 bytes
FIELD(UNIVERSAL_VAR, n, 0, 8);
FIELD(UNIVERSAL_VAR, b, 0, 4);
FIELD(UNIVERSAL_VAR, e, 0, 4);
FIELD(UNIVERSAL_VAR, f, 0, 4);
// The union stays at 8 bytes because n already needs them. That is why the values of type
// UNIVERSAL_VAR size, such as var_value, keep their width while the pointers around them double.
FIELD(UNIVERSAL_VAR, p, 0, 8);
FIELD(UNIVERSAL_VAR, d, 0, 4);
FIELD(UNIVERSAL_VAR, o, 0, 4);
RECORD(UNIVERSAL_VAR, 8);

// MODULE_VAR
FIELD(MODULE_VAR, id, 0, 4);
// The 8-byte pointer sits at 4, straight after the id. Default alignment would put it at 8,
// var_value at 24, and the record would end at 40 in place of 32.
FIELD(MODULE_VAR, var_ptr, 4, 8);
FIELD(MODULE_VAR, var_type, 12, 4);
FIELD(MODULE_VAR, var_value, 16, 8);
FIELD(MODULE_VAR, var_old, 24, 8);
RECORD(MODULE_VAR, 32);

// FAILURE_RECORD
FIELD(FAILURE_RECORD, key, 0, 4);
FIELD(FAILURE_RECORD, action, 4, 4);
// Pointer-sized, so the entry grows from 12 to 16 bytes. In an array the third entry is then at
// 32, where on 32-bit Windows it is at 24.
FIELD(FAILURE_RECORD, reserved, 8, 8);
RECORD(FAILURE_RECORD, 16);

// IMAGE_SET
FIELD(IMAGE_SET, final, 0, 8);
FIELD(IMAGE_SET, source, 8, 8);
FIELD(IMAGE_SET, reserved1, 16, 8);
FIELD(IMAGE_SET, reserved2, 24, 8);
RECORD(IMAGE_SET, 32);

// ELEMENT_HEADER
FIELD(ELEMENT_HEADER, element_type, 0, 4);
FIELD(ELEMENT_HEADER, resource_id, 4, 4);
FIELD(ELEMENT_HEADER, position, 8, 8);
FIELD(ELEMENT_HEADER, previous_position, 16, 8);
FIELD(ELEMENT_HEADER, ofs, 24, 8);
// Four 8-byte members run from here to 63. They fall on multiples of 8 anyway, so in this record
// packing shows only at the end: three words bring it to 76, which default alignment would pad to
// 80.
FIELD(ELEMENT_HEADER, gauge_header, 32, 8);
FIELD(ELEMENT_HEADER, previous_element, 40, 8);
FIELD(ELEMENT_HEADER, next_element, 48, 8);
FIELD(ELEMENT_HEADER, failure_systems, 56, 8);
FIELD(ELEMENT_HEADER, image_flags, 64, 4);
FIELD(ELEMENT_HEADER, aircraft_special_instrumentation, 68, 4);
FIELD(ELEMENT_HEADER, reserved, 72, 4);
RECORD(ELEMENT_HEADER, 76);

// ELEMENT_STATIC_IMAGE
FIELD(ELEMENT_STATIC_IMAGE, header, 0, 76);
// Starts at 76, directly after the header and its unpadded end, and takes four 8-byte pointers.
// Five more 8-byte members then give 108 + 40 = 148.
FIELD(ELEMENT_STATIC_IMAGE, image_data, 76, 32);
FIELD(ELEMENT_STATIC_IMAGE, save_buffer, 108, 8);
FIELD(ELEMENT_STATIC_IMAGE, hdc, 116, 8);
FIELD(ELEMENT_STATIC_IMAGE, hbmp, 124, 8);
FIELD(ELEMENT_STATIC_IMAGE, reserved1, 132, 8);
FIELD(ELEMENT_STATIC_IMAGE, reserved2, 140, 8);
RECORD(ELEMENT_STATIC_IMAGE, 148);

// ELEMENT_NEEDLE
FIELD(ELEMENT_NEEDLE, header, 0, 76);
FIELD(ELEMENT_NEEDLE, source_var, 76, 32);
// Four 8-byte function pointers run from 108 to 139, so reference lands at 140, not a multiple of
// 8. An 8-byte number there is read unaligned whenever the element itself starts on a multiple of
// 8.
FIELD(ELEMENT_NEEDLE, source_var_cb, 108, 8);
FIELD(ELEMENT_NEEDLE, display_value_fn, 116, 8);
FIELD(ELEMENT_NEEDLE, angle_fn, 124, 8);
FIELD(ELEMENT_NEEDLE, lag_fn, 132, 8);
FIELD(ELEMENT_NEEDLE, reference, 140, 8);
FIELD(ELEMENT_NEEDLE, nonlinearity_table, 148, 8);
FIELD(ELEMENT_NEEDLE, nonlinearity_table_size, 156, 4);
FIELD(ELEMENT_NEEDLE, max_degrees_per_tick, 160, 4);
// The same eight values as in the 32-bit table, still 64 bytes long: 164 + 64 = 228. Of the
// needle's growth from 236 to 304, none comes from them.
FIELD(ELEMENT_NEEDLE, readout_goal, 164, 8);
FIELD(ELEMENT_NEEDLE, theta_goal, 172, 8);
FIELD(ELEMENT_NEEDLE, theta, 180, 8);
FIELD(ELEMENT_NEEDLE, reference_old, 188, 8);
FIELD(ELEMENT_NEEDLE, o0, 196, 8);
FIELD(ELEMENT_NEEDLE, o1, 204, 8);
FIELD(ELEMENT_NEEDLE, o2, 212, 8);
FIELD(ELEMENT_NEEDLE, o3, 220, 8);
FIELD(ELEMENT_NEEDLE, needle_data, 228, 32);
FIELD(ELEMENT_NEEDLE, texture_data, 260, 8);
// Still 4 bytes between two 8-byte pointers, so save_buffer begins at 272. A handle widened to 8
// would push it to 276 and end the record at 308.
FIELD(ELEMENT_NEEDLE, texture_handle, 268, 4);
FIELD(ELEMENT_NEEDLE, save_buffer, 272, 8);
FIELD(ELEMENT_NEEDLE, save_position, 280, 8);
FIELD(ELEMENT_NEEDLE, update_cb, 288, 8);
FIELD(ELEMENT_NEEDLE, save_size, 296, 8);
RECORD(ELEMENT_NEEDLE, 304);

// ELEMENT_STRING
FIELD(ELEMENT_STRING, header, 0, 76);
// The arrays of three again: 3 x 32 = 96 for the variables, 3 x 8 = 24 for the saved values and 3
// x 8 = 24 for the callbacks. Only the saved values keep their 32-bit width.
FIELD(ELEMENT_STRING, source_var, 76, 96);
FIELD(ELEMENT_STRING, save_var, 172, 24);
FIELD(ELEMENT_STRING, source_var_cb, 196, 24);
FIELD(ELEMENT_STRING, source_fn, 220, 8);
FIELD(ELEMENT_STRING, string, 228, 8);
FIELD(ELEMENT_STRING, string_old, 236, 8);
FIELD(ELEMENT_STRING, img_size, 244, 8);
FIELD(ELEMENT_STRING, string_data, 252, 8);
FIELD(ELEMENT_STRING, save_buffer, 260, 8);
FIELD(ELEMENT_STRING, fg_color, 268, 4);
FIELD(ELEMENT_STRING, bg_color, 272, 4);
FIELD(ELEMENT_STRING, hilite_color, 276, 4);
// The handles and their reserved partners are 8 bytes each here: 280 + 7 x 8 = 336, where the font
// name starts.
FIELD(ELEMENT_STRING, hdc, 280, 8);
FIELD(ELEMENT_STRING, hfont, 288, 8);
FIELD(ELEMENT_STRING, reserved1, 296, 8);
FIELD(ELEMENT_STRING, hbmp, 304, 8);
FIELD(ELEMENT_STRING, reserved2, 312, 8);
FIELD(ELEMENT_STRING, hbrush, 320, 8);
FIELD(ELEMENT_STRING, reserved3, 328, 8);
FIELD(ELEMENT_STRING, font_name, 336, 32);
FIELD(ELEMENT_STRING, font_weight, 368, 4);
FIELD(ELEMENT_STRING, font_charset, 372, 1);
FIELD(ELEMENT_STRING, draw_text_flags, 376, 4);
FIELD(ELEMENT_STRING, max_string_length, 380, 2);
FIELD(ELEMENT_STRING, char_width, 382, 2);
FIELD(ELEMENT_STRING, sel_str, 384, 2);
FIELD(ELEMENT_STRING, sel_end, 386, 2);
// Widens to 8 bytes at an offset that is not a multiple of 8: 388 comes from the four 2-byte
// members that end there. Default alignment would insert 4 bytes and move the rest of the record.
FIELD(ELEMENT_STRING, seq, 388, 8);
FIELD(ELEMENT_STRING, save_global_seq, 396, 4);
FIELD(ELEMENT_STRING, char_height, 400, 4);
FIELD(ELEMENT_STRING, update_cb, 404, 8);
FIELD(ELEMENT_STRING, use_user_color, 412, 4);
FIELD(ELEMENT_STRING, user_color, 416, 4);
RECORD(ELEMENT_STRING, 420);

// ELEMENT_SLIDER
FIELD(ELEMENT_SLIDER, header, 0, 76);
FIELD(ELEMENT_SLIDER, source_var_x, 76, 32);
FIELD(ELEMENT_SLIDER, source_var_x_cb, 108, 8);
FIELD(ELEMENT_SLIDER, scale_x, 116, 8);
FIELD(ELEMENT_SLIDER, lag_fn_x, 124, 8);
// The first axis takes 32 + 8 + 8 + 8 = 56 bytes from 76, so the second starts at 132 and ends at
// 188, where slider_data begins.
FIELD(ELEMENT_SLIDER, source_var_y, 132, 32);
FIELD(ELEMENT_SLIDER, source_var_y_cb, 164, 8);
FIELD(ELEMENT_SLIDER, scale_y, 172, 8);
FIELD(ELEMENT_SLIDER, lag_fn_y, 180, 8);
FIELD(ELEMENT_SLIDER, slider_data, 188, 32);
FIELD(ELEMENT_SLIDER, save_buffer, 220, 8);
FIELD(ELEMENT_SLIDER, update_x_cb, 228, 8);
FIELD(ELEMENT_SLIDER, update_y_cb, 236, 8);
FIELD(ELEMENT_SLIDER, previous_x, 244, 8);
FIELD(ELEMENT_SLIDER, previous_y, 252, 8);
RECORD(ELEMENT_SLIDER, 260);

// ELEMENT_ICON
FIELD(ELEMENT_ICON, header, 0, 76);
FIELD(ELEMENT_ICON, source_var, 76, 32);
FIELD(ELEMENT_ICON, source_var_cb, 108, 8);
FIELD(ELEMENT_ICON, switch_type, 116, 4);
FIELD(ELEMENT_ICON, switch_count, 120, 4);
// The five numbers from scale through dst_icon keep their 32-bit widths and run from 124 to 147.
// The growth from 140 to 176 comes from the header, the variable and the four pointer-sized
// members.
FIELD(ELEMENT_ICON, scale, 124, 8);
FIELD(ELEMENT_ICON, offset, 132, 4);
FIELD(ELEMENT_ICON, num_icons, 136, 4);
FIELD(ELEMENT_ICON, cur_icon, 140, 4);
FIELD(ELEMENT_ICON, dst_icon, 144, 4);
FIELD(ELEMENT_ICON, picon_data, 148, 8);
FIELD(ELEMENT_ICON, save_buffer, 156, 8);
FIELD(ELEMENT_ICON, update_cb, 164, 8);
// Stays at 4 bytes though the member before it is a pointer, which makes the total 172 + 4 = 176.
FIELD(ELEMENT_ICON, reserved1, 172, 4);
RECORD(ELEMENT_ICON, 176);

// MOUSERECT
FIELD(MOUSERECT, rect_type, 0, 4);
FIELD(MOUSERECT, relative_box, 4, 16);
FIELD(MOUSERECT, cursor, 20, 4);
FIELD(MOUSERECT, help_id, 24, 4);
FIELD(MOUSERECT, mouse_flags, 28, 4);
FIELD(MOUSERECT, event_id, 32, 4);
// The first member to differ from the 32-bit rows, and only in width: it still starts at 36.
// Default alignment would move it to 40 and make the record 56 bytes long, not 52.
FIELD(MOUSERECT, mouse_function, 36, 8);
FIELD(MOUSERECT, api_data, 44, 8);
RECORD(MOUSERECT, 52);

// MOUSECALLBACK
FIELD(MOUSECALLBACK, relative_point, 0, 8);
FIELD(MOUSECALLBACK, user_data, 8, 8);
FIELD(MOUSECALLBACK, mouse, 16, 8);
// Moves from 16 to 24 because the two members before it are now 8 bytes each. The point itself
// holds 4-byte numbers and stays at 8 bytes.
FIELD(MOUSECALLBACK, screen_point, 24, 8);
FIELD(MOUSECALLBACK, reserved, 32, 8);
RECORD(MOUSECALLBACK, 40);

// GAUGEHDR: user_data is pointer-sized
FIELD(GAUGEHDR, gauge_header_version, 0, 4);
FIELD(GAUGEHDR, gauge_name, 4, 8);
FIELD(GAUGEHDR, elements_list, 12, 8);
FIELD(GAUGEHDR, query_routine, 20, 8);
FIELD(GAUGEHDR, install_routine, 28, 8);
FIELD(GAUGEHDR, initialize_routine, 36, 8);
FIELD(GAUGEHDR, update_routine, 44, 8);
FIELD(GAUGEHDR, generate_routine, 52, 8);
FIELD(GAUGEHDR, draw_routine, 60, 8);
FIELD(GAUGEHDR, kill_routine, 68, 8);
FIELD(GAUGEHDR, reserved1, 76, 8);
FIELD(GAUGEHDR, size_x_mm, 84, 4);
FIELD(GAUGEHDR, size_y_mm, 88, 4);
FIELD(GAUGEHDR, x_adjust, 92, 4);
FIELD(GAUGEHDR, y_adjust, 96, 4);
FIELD(GAUGEHDR, reserved2, 100, 8);
FIELD(GAUGEHDR, reserved3, 108, 8);
FIELD(GAUGEHDR, position, 116, 8);
FIELD(GAUGEHDR, reserved4, 124, 8);
FIELD(GAUGEHDR, mouse_rect, 132, 8);
FIELD(GAUGEHDR, gauge_callback, 140, 8);
FIELD(GAUGEHDR, user_data, 148, 8);
FIELD(GAUGEHDR, parameters, 156, 8);
FIELD(GAUGEHDR, usage, 164, 8);
// The one reserved member of this record that stays at 4 bytes. It puts the next at 176, and with
// it the size at 184 and the user area at 192.
FIELD(GAUGEHDR, reserved5, 172, 4);
FIELD(GAUGEHDR, reserved6, 176, 8);
FIELD(GAUGEHDR, size, 184, 8);
FIELD(GAUGEHDR, user_area, 192, 80);
FIELD(GAUGEHDR, flags, 272, 4);
FIELD(GAUGEHDR, reserved7, 276, 8);
FIELD(GAUGEHDR, guid, 284, 16);
FIELD(GAUGEHDR, key_id, 300, 4);
FIELD(GAUGEHDR, serialize_size_callback, 304, 8);
FIELD(GAUGEHDR, serialize_callback, 312, 8);
FIELD(GAUGEHDR, deserialize_callback, 320, 8);
FIELD(GAUGEHDR, event_size_callback, 328, 8);
FIELD(GAUGEHDR, process_event_callback, 336, 8);
FIELD(GAUGEHDR, original_position, 344, 8);
RECORD(GAUGEHDR, 352);

// GAUGESIMPORT
FIELD(GAUGESIMPORT, PANELSentry.fnID, 0, 4);
FIELD(GAUGESIMPORT, PANELSentry.fnptr, 4, 8);
// Each entry is 4 + 8 = 12 bytes with no gap between id and pointer, so the null entry starts at
// 12. Entries with default alignment would take 16 bytes and the pair 32.
FIELD(GAUGESIMPORT, nullentry.fnID, 12, 4);
FIELD(GAUGESIMPORT, nullentry.fnptr, 16, 8);
RECORD(GAUGESIMPORT, 24);

// GAUGESLINKAGE
FIELD(GAUGESLINKAGE, ModuleID, 0, 4);
FIELD(GAUGESLINKAGE, ModuleInit, 4, 8);
FIELD(GAUGESLINKAGE, ModuleDeinit, 12, 8);
FIELD(GAUGESLINKAGE, ModuleFlags, 20, 4);
FIELD(GAUGESLINKAGE, ModulePriority, 24, 4);
FIELD(GAUGESLINKAGE, ModuleVersion, 28, 4);
FIELD(GAUGESLINKAGE, gauge_header_ptr[0], 32, 8);  // then 8 bytes a gauge
// Two gauges fill 32 to 47 and the terminator is at 48, so the record ends at 32 + 3 x 8 = 56. A
// third gauge would move the terminator to 56 and the total to 64.
FIELD(GAUGESLINKAGE, gauge_header_ptr[2], 48, 8);  // the null end
RECORD(GAUGESLINKAGE, 56);

// PANELS: six linkage words, two of them pointers, then 80 services of 8
// bytes each
FIELD(PANELS, ModuleID,                            0, 4);
// The pointer follows the 4-byte id at once, at 4 where default alignment would choose 8. The six
// linkage words then take 4 + 8 + 8 + 4 + 4 + 4 = 32 bytes.
FIELD(PANELS, ModuleInit,                          4, 8);
FIELD(PANELS, ModuleDeinit,                       12, 8);
FIELD(PANELS, ModuleFlags,                        20, 4);
FIELD(PANELS, ModulePriority,                     24, 4);
FIELD(PANELS, ModuleVersion,                      28, 4);
// Slot n of the services sits at 32 + 8 x (n - 1) in this build, so the 80th is at 32 + 632 = 664
// and the table ends at 672.
FIELD(PANELS, reserved1,                          32, 8);
FIELD(PANELS, reserved2,                          40, 8);
FIELD(PANELS, reserved3,                          48, 8);
FIELD(PANELS, reserved4,                          56, 8);
FIELD(PANELS, reserved5,                          64, 8);
FIELD(PANELS, is_panel_window_visible_ident,      72, 8);
FIELD(PANELS, tooltip_units_getset,               80, 8);
FIELD(PANELS, reserved7,                          88, 8);
FIELD(PANELS, reserved8,                          96, 8);
FIELD(PANELS, reserved9,                         104, 8);
FIELD(PANELS, reserved10,                        112, 8);
FIELD(PANELS, reserved11,                        120, 8);
FIELD(PANELS, reserved12,                        128, 8);
FIELD(PANELS, reserved13,                        136, 8);
FIELD(PANELS, reserved14,                        144, 8);
FIELD(PANELS, reserved15,                        152, 8);
FIELD(PANELS, reserved16,                        160, 8);
FIELD(PANELS, reserved17,                        168, 8);
FIELD(PANELS, element_list_query,                176, 8);
FIELD(PANELS, element_list_install,              184, 8);
FIELD(PANELS, element_list_initialize,           192, 8);
FIELD(PANELS, element_list_update,               200, 8);
FIELD(PANELS, element_list_generate,             208, 8);
FIELD(PANELS, element_list_plot,                 216, 8);
FIELD(PANELS, element_list_erase,                224, 8);
FIELD(PANELS, element_list_kill,                 232, 8);
FIELD(PANELS, mouse_list_install,                240, 8);
FIELD(PANELS, mouse_list_register,               248, 8);
FIELD(PANELS, mouse_list_unregister,             256, 8);
FIELD(PANELS, panel_window_toggle,               264, 8);
FIELD(PANELS, trigger_key_event,                 272, 8);
FIELD(PANELS, register_var_by_name,              280, 8);
FIELD(PANELS, initialize_var,                    288, 8);
FIELD(PANELS, initialize_var_by_name,            296, 8);
FIELD(PANELS, lookup_var,                        304, 8);
FIELD(PANELS, unregister_var_by_name,            312, 8);
FIELD(PANELS, unregister_all_named_vars,         320, 8);
FIELD(PANELS, reserved18,                        328, 8);
FIELD(PANELS, reserved19,                        336, 8);
FIELD(PANELS, panel_window_close_ident,          344, 8);
FIELD(PANELS, panel_window_open_ident,           352, 8);
FIELD(PANELS, panel_window_toggle_hud_color,     360, 8);
FIELD(PANELS, panel_window_toggle_hud_units,     368, 8);
FIELD(PANELS, radio_stack_popup,                 376, 8);
FIELD(PANELS, radio_stack_autoclose,             384, 8);
FIELD(PANELS, check_named_variable,              392, 8);
FIELD(PANELS, register_named_variable,           400, 8);
FIELD(PANELS, get_named_variable_value,          408, 8);
FIELD(PANELS, get_named_variable_typed_value,    416, 8);
FIELD(PANELS, set_named_variable_value,          424, 8);
FIELD(PANELS, set_named_variable_typed_value,    432, 8);
FIELD(PANELS, reserved26,                        440, 8);
FIELD(PANELS, reserved27,                        448, 8);
FIELD(PANELS, get_name_of_named_variable,        456, 8);
FIELD(PANELS, reserved29,                        464, 8);
FIELD(PANELS, panel_resource_string_get,         472, 8);
FIELD(PANELS, panel_window_toggle_menu_id,       480, 8);
FIELD(PANELS, reserved30,                        488, 8);
FIELD(PANELS, reserved31,                        496, 8);
FIELD(PANELS, element_use_color,                 504, 8);
FIELD(PANELS, set_gauge_flags,                   512, 8);
FIELD(PANELS, get_gauge_flags,                   520, 8);
FIELD(PANELS, gauge_calculator_code_precompile,  528, 8);
FIELD(PANELS, execute_calculator_code,           536, 8);
FIELD(PANELS, format_calculator_string,          544, 8);
FIELD(PANELS, reserved32,                        552, 8);
FIELD(PANELS, reserved33,                        560, 8);
FIELD(PANELS, get_units_enum,                    568, 8);
FIELD(PANELS, get_aircraft_var_enum,             576, 8);
FIELD(PANELS, aircraft_varget,                   584, 8);
FIELD(PANELS, panel_register_c_callback,         592, 8);
FIELD(PANELS, panel_get_registered_c_callback,   600, 8);
FIELD(PANELS, panel_get_aircraft_c_callback,     608, 8);
FIELD(PANELS, send_key_event,                    616, 8);
FIELD(PANELS, register_key_event_handler,        624, 8);
FIELD(PANELS, unregister_key_event_handler,      632, 8);
FIELD(PANELS, reserved34,                        640, 8);
FIELD(PANELS, reserved35,                        648, 8);
FIELD(PANELS, process_shared_event_out,          656, 8);
FIELD(PANELS, is_master,                         664, 8);
RECORD(PANELS, 672);

#endif

// ---------------------------------------------------------------------------
// The numbers the simulator reads, each pinned to its value: the module, the
// substitute host and every test take them from host/gauges.h, so only this
// table, written apart from the header, catches a typo there.
#define VALUE(name, value) static_assert((name) == (value), #name " is " #value)

// Key events the gauges send.
VALUE(KEY_ID_MIN, 0x00010000);
// KEY_ID_MIN is 65536 in decimal, so this event is the minimum plus 100. The four radio steps are
// consecutive, and a number off by one would name a neighbouring event and still look plausible.
VALUE(KEY_COM_RADIO_WHOLE_DEC, 65636);
VALUE(KEY_COM_RADIO_WHOLE_INC, 65637);
VALUE(KEY_COM_RADIO_FRACT_DEC, 65638);
VALUE(KEY_COM_RADIO_FRACT_INC, 65639);
VALUE(KEY_COM_RADIO_SET, 65707);
VALUE(KEY_SPOILERS_SET, 65786);
VALUE(KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE, 66718);

// Variables the gauges read.
VALUE(COM_FREQUENCY, 23);
// These are index numbers with no pattern to check them against, so a wrong one would read some
// other variable without any error at compile time but for these rows.
VALUE(AIRSPEED, 61);
VALUE(SPOILERS_HANDLE_POS, 325);
VALUE(FLAPS_HANDLE_POS, 328);
VALUE(G_FORCE, 351);

// Gauge callback services.
VALUE(PANEL_SERVICE_PRE_QUERY, 0);
// Up to 13 the services come in pairs, the PRE number even and its POST one higher: drawing is 10
// and 11. From 14 on the numbers continue, but the PRE and POST pairing stops.
VALUE(PANEL_SERVICE_POST_QUERY, 1);
VALUE(PANEL_SERVICE_PRE_INSTALL, 2);
VALUE(PANEL_SERVICE_POST_INSTALL, 3);
VALUE(PANEL_SERVICE_PRE_INITIALIZE, 4);
VALUE(PANEL_SERVICE_POST_INITIALIZE, 5);
VALUE(PANEL_SERVICE_PRE_UPDATE, 6);
VALUE(PANEL_SERVICE_POST_UPDATE, 7);
VALUE(PANEL_SERVICE_PRE_GENERATE, 8);
VALUE(PANEL_SERVICE_POST_GENERATE, 9);
VALUE(PANEL_SERVICE_PRE_DRAW, 10);
VALUE(PANEL_SERVICE_POST_DRAW, 11);
VALUE(PANEL_SERVICE_PRE_KILL, 12);
VALUE(PANEL_SERVICE_POST_KILL, 13);
VALUE(PANEL_SERVICE_CONNECT_TO_WINDOW, 14);
VALUE(PANEL_SERVICE_DISCONNECT, 15);
VALUE(PANEL_SERVICE_PANEL_OPEN, 16);
VALUE(PANEL_SERVICE_PANEL_CLOSE, 17);

// Mouse flags.
VALUE(MOUSE_NONE, 0);
// From here through MOUSE_RIGHTSINGLE each flag is a single bit, so flags can be joined with | and
// tested with &. The bits are not contiguous in this list: after 0x00080000 it goes on at
// 0x00200000.
VALUE(MOUSE_GETALL, 0x00000400);
VALUE(MOUSE_LEAVE, 0x00000800);
VALUE(MOUSE_MOVE_REPEAT, 0x00001000);
VALUE(MOUSE_WHEEL_DOWN, 0x00002000);
VALUE(MOUSE_WHEEL_UP, 0x00004000);
VALUE(MOUSE_WHEEL_SKIP, 0x00008000);
VALUE(MOUSE_WHEEL_FLIP, 0x00010000);
VALUE(MOUSE_LEFTRELEASE, 0x00020000);
VALUE(MOUSE_MIDDLERELEASE, 0x00040000);
VALUE(MOUSE_RIGHTRELEASE, 0x00080000);
VALUE(MOUSE_DOWN_REPEAT, 0x00200000);
VALUE(MOUSE_MOVE, 0x00400000);
VALUE(MOUSE_LEFTDRAG, 0x00800000);
VALUE(MOUSE_MIDDLEDRAG, 0x01000000);
VALUE(MOUSE_RIGHTDRAG, 0x02000000);
VALUE(MOUSE_LEFTDOUBLE, 0x04000000);
VALUE(MOUSE_MIDDLEDOUBLE, 0x08000000);
VALUE(MOUSE_RIGHTDOUBLE, 0x10000000);
VALUE(MOUSE_LEFTSINGLE, 0x20000000);
VALUE(MOUSE_MIDDLESINGLE, 0x40000000);
// The top bit of a 32-bit word. The comparison with an unsigned number converts a signed constant
// first, so the row passes whether the name is signed or unsigned and tests only the bit pattern.
VALUE(MOUSE_RIGHTSINGLE, 0x80000000u);
// A combination, not a bit of its own: MOUSE_LEFTSINGLE 0x20000000, MOUSE_LEFTDRAG 0x00800000 and
// MOUSE_LEFTRELEASE 0x00020000. MOUSE_LEFTDOUBLE is not part of it, so a rect that wants double
// clicks has to add that flag.
VALUE(MOUSE_LEFTALL, 0x20820000);

// Cursors, help id and mouse rect types.
VALUE(CURSOR_NONE, -1);
// Zero means the normal cursor, and no cursor is -1. A cursor value left at zero therefore selects
// CURSOR_NORMAL, unlike the help id, where zero means none.
VALUE(CURSOR_NORMAL, 0);
VALUE(CURSOR_UPARROW, 1);
VALUE(CURSOR_DOWNARROW, 2);
VALUE(CURSOR_LEFTARROW, 3);
VALUE(CURSOR_RIGHTARROW, 4);
VALUE(CURSOR_HAND, 5);
VALUE(CURSOR_CROSSHAIR, 6);
VALUE(CURSOR_GRAB, 7);
VALUE(HELP_NONE, 0);
// Zero ends a list of mouse rects, so an entry whose type was left at zero reads as the end and
// hides whatever comes after it.
VALUE(MOUSE_RECT_EOL, 0);
VALUE(MOUSE_RECT_PARENT, 1);
VALUE(MOUSE_RECT_CHILD, 2);
VALUE(MOUSE_RECT_END_PARENT, 3);
VALUE(MOUSE_RECT_USER, 4);

// Element types.
VALUE(ELEMENT_TYPE_STATIC_IMAGE, 0);
VALUE(ELEMENT_TYPE_NEEDLE, 1);
VALUE(ELEMENT_TYPE_STRING, 2);
VALUE(ELEMENT_TYPE_SLIDER, 3);
VALUE(ELEMENT_TYPE_ICON, 4);
// This type and the next have their numbers pinned here but no rows in the layout tables, so
// nothing in these checks covers the layout of such elements.
VALUE(ELEMENT_TYPE_MOVING_IMAGE, 5);
VALUE(ELEMENT_TYPE_SPRITE, 6);

// Image flags, the gauge's and the host's.
VALUE(IMAGE_USE_TRANSPARENCY, 0x1);
// Seventeen flags take consecutive bits from 0x1 to 0x10000, so within that range a mistyped value
// would collide with another flag and switch on its behaviour too.
VALUE(IMAGE_USE_ERASE, 0x2);
VALUE(IMAGE_USE_BRIGHT, 0x4);
VALUE(IMAGE_ERASE_ON_FAILURE, 0x8);
VALUE(IMAGE_NO_STATIC_BLENDING, 0x10);
VALUE(IMAGE_CREATE_DIBSECTION, 0x20);
VALUE(IMAGE_BILINEAR_GRAY, 0x40);
VALUE(IMAGE_BILINEAR_COLOR, 0x80);
VALUE(IMAGE_PRESERVE_COLOR_IN_HUD, 0x100);
VALUE(IMAGE_CONTAINS_NO_MASK, 0x200);
VALUE(IMAGE_SPRITE_FORCE_TRANS, 0x400);
VALUE(IMAGE_BLT_MASK_ONLY, 0x800);
// A bit of its own, separate from IMAGE_CONTAINS_NO_MASK at 0x200: clearing one does not set the
// other.
VALUE(IMAGE_CONTAINS_MASK, 0x1000);
VALUE(IMAGE_USE_ALPHA, 0x2000);
VALUE(IMAGE_USE_LUMINOUS, 0x4000);
VALUE(IMAGE_USE_LUMINOUS_PARTIAL, 0x8000);
VALUE(IMAGE_ERASE_ALWAYS, 0x10000);
// The list jumps here from 0x10000 to the high bits, and passes over 0x04000000 on the way to
// IMAGE_NO_STRETCH.
VALUE(IMAGE_HIDDEN_TREE, 0x02000000);
VALUE(IMAGE_NO_STRETCH, 0x08000000);
VALUE(IMAGE_HUD_COLOR_MAP, 0x10000000);
VALUE(IMAGE_NO_TRANSLATION, 0x20000000);
VALUE(IMAGE_HIDDEN, 0x40000000);
VALUE(IMAGE_ON_SCREEN, 0x80000000u);

// Icon switch types, failure keys and actions.
VALUE(ICON_SWITCH_TYPE_SET_CUR_ICON, 0);
VALUE(ICON_SWITCH_TYPE_SET_CUR_USING_RANGE, 1);
// The numbering skips 2. An enum left to count by itself would give 2 here and 3 to the next name,
// so the value has to be written out.
VALUE(ICON_SWITCH_TYPE_STEP_TO, 3);
VALUE(ICON_SWITCH_TYPE_STEP_TO_USING_RANGE, 4);
VALUE(FAIL_NONE, 0);
// Both none values are zero, so a failure entry whose key and action are zero reads as no failure
// and no action.
VALUE(FAIL_ACTION_NONE, 0);

// Versions and the id of ImportTable's entry.
VALUE(GAUGE_HEADER_VERSION_FS800, 800);
// Written in hexadecimal, unlike the decimal 800 above: 0x0900 is 2304, not 900. The two versions
// use different scales and can't be compared with each other.
VALUE(FS9LINK_VERSION, 0x0900);
VALUE(PANELS_ENTRY_ID, 0x0000000F);

// The Windows drawing values the string element carries.
VALUE(DT_CENTER, 0x00000001);
// A weight of 700 needs more than a byte, which font_weight's 4 bytes allow, while the character
// set below has only the single byte of font_charset to fit in.
VALUE(FW_BOLD, 700);
VALUE(DEFAULT_CHARSET, 1);
