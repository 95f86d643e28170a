// The trap table: each service slot holds a function of its own that
// names the slot. Traps are stdcall on 32-bit Windows like every service;
// as they never return, the arguments a caller pushed do not matter.
#include "substitute_host/panels_traps.h"

#include <stdio.h>
#include <stdlib.h>

namespace {

// The index is the word number given to trap below, so an entry inserted, dropped or moved makes
// the later traps report a neighbour's name. Words 0 to 5 get no trap but are listed to keep index
// and word number equal, which panels_word_name also relies on. The number inside a reserved name
// is unrelated to its word: reserved7 is word 13 and reserved26 is word 57.
const char *const PANELS_WORD_NAMES[PANELS_LINKAGE_WORDS + PANELS_SERVICES] = {
    "ModuleID",                           // 0
    "ModuleInit",                         // 1
    "ModuleDeinit",                       // 2
    "ModuleFlags",                        // 3
    "ModulePriority",                     // 4
    "ModuleVersion",                      // 5
    "reserved1",                          // 6
    "reserved2",                          // 7
    "reserved3",                          // 8
    "reserved4",                          // 9
    "reserved5",                          // 10
    "is_panel_window_visible_ident",      // 11
    "tooltip_units_getset",               // 12
    "reserved7",                          // 13
    "reserved8",                          // 14
    "reserved9",                          // 15
    "reserved10",                         // 16
    "reserved11",                         // 17
    "reserved12",                         // 18
    "reserved13",                         // 19
    "reserved14",                         // 20
    "reserved15",                         // 21
    "reserved16",                         // 22
    "reserved17",                         // 23
    "element_list_query",                 // 24
    "element_list_install",               // 25
    "element_list_initialize",            // 26
    "element_list_update",                // 27
    "element_list_generate",              // 28
    "element_list_plot",                  // 29
    "element_list_erase",                 // 30
    "element_list_kill",                  // 31
    "mouse_list_install",                 // 32
    "mouse_list_register",                // 33
    "mouse_list_unregister",              // 34
    "panel_window_toggle",                // 35
    "trigger_key_event",                  // 36
    "register_var_by_name",               // 37
    "initialize_var",                     // 38
    "initialize_var_by_name",             // 39
    "lookup_var",                         // 40
    "unregister_var_by_name",             // 41
    "unregister_all_named_vars",          // 42
    "reserved18",                         // 43
    "reserved19",                         // 44
    "panel_window_close_ident",           // 45
    "panel_window_open_ident",            // 46
    "panel_window_toggle_hud_color",      // 47
    "panel_window_toggle_hud_units",      // 48
    "radio_stack_popup",                  // 49
    "radio_stack_autoclose",              // 50
    "check_named_variable",               // 51
    "register_named_variable",            // 52
    "get_named_variable_value",           // 53
    "get_named_variable_typed_value",     // 54
    "set_named_variable_value",           // 55
    "set_named_variable_typed_value",     // 56
    "reserved26",                         // 57
    "reserved27",                         // 58
    "get_name_of_named_variable",         // 59
    "reserved29",                         // 60
    "panel_resource_string_get",          // 61
    "panel_window_toggle_menu_id",        // 62
    "reserved30",                         // 63
    "reserved31",                         // 64
    "element_use_color",                  // 65
    "set_gauge_flags",                    // 66
    "get_gauge_flags",                    // 67
    "gauge_calculator_code_precompile",   // 68
    "execute_calculator_code",            // 69
    "format_calculator_string",           // 70
    "reserved32",                         // 71
    "reserved33",                         // 72
    "get_units_enum",                     // 73
    "get_aircraft_var_enum",              // 74
    "aircraft_varget",                    // 75
    "panel_register_c_callback",          // 76
    "panel_get_registered_c_callback",    // 77
    "panel_get_aircraft_c_callback",      // 78
    "send_key_event",                     // 79
    "register_key_event_handler",         // 80
    "unregister_key_event_handler",       // 81
    "reserved34",                         // 82
    "reserved35",                         // 83
    "process_shared_event_out",           // 84
    "is_master",                          // 85
};

// Names the slot on stderr and ends the process. `word` is used as an index without a check, which
// holds because it comes only from the template arguments in panels_with_traps, 6 to 85. A call
// through word 35, for instance, is reported as panel_window_toggle (PANELS word 35).
[[noreturn]] void report_trap(int word) {
    const char *service = PANELS_WORD_NAMES[word];
    fprintf(stderr, "the module called the host service %s (PANELS word %d), "
                    "which this host does not offer\n", service, word);
    // abort need not flush open streams, so the message is pushed out first in case stderr has
    // been given a buffer.
    fflush(stderr);
    // abort runs no destructors, so PanelHost does not unload and the module's ModuleDeinit is not
    // called. The message above is the last output from this path.
    abort();
}

// A service call carries nothing that tells which slot it came through, so the number is compiled
// into the function: each Word yields its own instance that passes its own number on. One shared
// function could not name the service.
template <int Word>
void FSAPI trap_service(void) {
    report_trap(Word);
}

// The trap of a slot, in the slot's own function type.
template <int Word, typename Service>
Service trap() {
    // trap_service takes no arguments and returns nothing, while the slots have signatures of
    // their own, so the cast is what lets one template fill them all. It relies on report_trap
    // never returning: a trap that came back would leave the caller with no valid result and,
    // under stdcall, with its arguments still on the stack.
    return reinterpret_cast<Service>(trap_service<Word>);
}

}  // namespace

// Builds the table by value with a trap in each service slot. PanelHost copies it into panels_ and
// overwrites the slots it serves, so offering one more service takes a table function and an
// assignment in the PanelHost constructor, while the trap here can stay as the default.
PANELS panels_with_traps() {
    // Zeroing the table leaves ModuleID, ModuleInit, ModuleDeinit, ModuleFlags and ModulePriority,
    // words 0 to 4, at zero or null, since nothing below sets them.
    PANELS table{};
    table.ModuleVersion = FS9LINK_VERSION;
    // In these lines decltype takes the type from the member, but the number is written by hand
    // and the compiler cannot check it: trap<7, ...> on reserved1 would build and then report
    // reserved2. The number must be the member's index in PANELS_WORD_NAMES.
    table.reserved1                        = trap<6, decltype(table.reserved1)>();
    table.reserved2                        = trap<7, decltype(table.reserved2)>();
    table.reserved3                        = trap<8, decltype(table.reserved3)>();
    table.reserved4                        = trap<9, decltype(table.reserved4)>();
    table.reserved5                        = trap<10, decltype(table.reserved5)>();
    table.is_panel_window_visible_ident    = trap<11, decltype(table.is_panel_window_visible_ident)>();
    table.tooltip_units_getset             = trap<12, decltype(table.tooltip_units_getset)>();
    table.reserved7                        = trap<13, decltype(table.reserved7)>();
    table.reserved8                        = trap<14, decltype(table.reserved8)>();
    table.reserved9                        = trap<15, decltype(table.reserved9)>();
    table.reserved10                       = trap<16, decltype(table.reserved10)>();
    table.reserved11                       = trap<17, decltype(table.reserved11)>();
    table.reserved12                       = trap<18, decltype(table.reserved12)>();
    table.reserved13                       = trap<19, decltype(table.reserved13)>();
    table.reserved14                       = trap<20, decltype(table.reserved14)>();
    table.reserved15                       = trap<21, decltype(table.reserved15)>();
    table.reserved16                       = trap<22, decltype(table.reserved16)>();
    table.reserved17                       = trap<23, decltype(table.reserved17)>();
    // Words 24 to 31 are the element-list services. PanelHost replaces them except
    // element_list_erase, word 30, so a module that calls erase still ends the process.
    table.element_list_query               = trap<24, decltype(table.element_list_query)>();
    table.element_list_install             = trap<25, decltype(table.element_list_install)>();
    table.element_list_initialize          = trap<26, decltype(table.element_list_initialize)>();
    table.element_list_update              = trap<27, decltype(table.element_list_update)>();
    table.element_list_generate            = trap<28, decltype(table.element_list_generate)>();
    table.element_list_plot                = trap<29, decltype(table.element_list_plot)>();
    table.element_list_erase               = trap<30, decltype(table.element_list_erase)>();
    table.element_list_kill                = trap<31, decltype(table.element_list_kill)>();
    // The mouse_list services keep their traps. This host learns of mouse areas from the gauge
    // header's mouse_rect list, which build_areas reads, so a gauge needs no call to register
    // them.
    table.mouse_list_install               = trap<32, decltype(table.mouse_list_install)>();
    table.mouse_list_register              = trap<33, decltype(table.mouse_list_register)>();
    table.mouse_list_unregister            = trap<34, decltype(table.mouse_list_unregister)>();
    table.panel_window_toggle              = trap<35, decltype(table.panel_window_toggle)>();
    table.trigger_key_event                = trap<36, decltype(table.trigger_key_event)>();
    table.register_var_by_name             = trap<37, decltype(table.register_var_by_name)>();
    // Both initialize services stay trapped while lookup_var is replaced, so a module run under
    // this host has to fill in the id and call lookup_var directly.
    table.initialize_var                   = trap<38, decltype(table.initialize_var)>();
    table.initialize_var_by_name           = trap<39, decltype(table.initialize_var_by_name)>();
    table.lookup_var                       = trap<40, decltype(table.lookup_var)>();
    table.unregister_var_by_name           = trap<41, decltype(table.unregister_var_by_name)>();
    table.unregister_all_named_vars        = trap<42, decltype(table.unregister_all_named_vars)>();
    table.reserved18                       = trap<43, decltype(table.reserved18)>();
    table.reserved19                       = trap<44, decltype(table.reserved19)>();
    table.panel_window_close_ident         = trap<45, decltype(table.panel_window_close_ident)>();
    table.panel_window_open_ident          = trap<46, decltype(table.panel_window_open_ident)>();
    table.panel_window_toggle_hud_color    = trap<47, decltype(table.panel_window_toggle_hud_color)>();
    table.panel_window_toggle_hud_units    = trap<48, decltype(table.panel_window_toggle_hud_units)>();
    table.radio_stack_popup                = trap<49, decltype(table.radio_stack_popup)>();
    table.radio_stack_autoclose            = trap<50, decltype(table.radio_stack_autoclose)>();
    // The named-variable services, words 51 to 56 and 59, keep their traps. PanelHost's
    // set_variable and variable work by numeric id and do not stand behind these slots.
    table.check_named_variable             = trap<51, decltype(table.check_named_variable)>();
    table.register_named_variable          = trap<52, decltype(table.register_named_variable)>();
    table.get_named_variable_value         = trap<53, decltype(table.get_named_variable_value)>();
    table.get_named_variable_typed_value   = trap<54, decltype(table.get_named_variable_typed_value)>();
    table.set_named_variable_value         = trap<55, decltype(table.set_named_variable_value)>();
    table.set_named_variable_typed_value   = trap<56, decltype(table.set_named_variable_typed_value)>();
    table.reserved26                       = trap<57, decltype(table.reserved26)>();
    table.reserved27                       = trap<58, decltype(table.reserved27)>();
    table.get_name_of_named_variable       = trap<59, decltype(table.get_name_of_named_variable)>();
    table.reserved29                       = trap<60, decltype(table.reserved29)>();
    table.panel_resource_string_get        = trap<61, decltype(table.panel_resource_string_get)>();
    table.panel_window_toggle_menu_id      = trap<62, decltype(table.panel_window_toggle_menu_id)>();
    table.reserved30                       = trap<63, decltype(table.reserved30)>();
    table.reserved31                       = trap<64, decltype(table.reserved31)>();
    table.element_use_color                = trap<65, decltype(table.element_use_color)>();
    table.set_gauge_flags                  = trap<66, decltype(table.set_gauge_flags)>();
    table.get_gauge_flags                  = trap<67, decltype(table.get_gauge_flags)>();
    table.gauge_calculator_code_precompile = trap<68, decltype(table.gauge_calculator_code_precompile)>();
    table.execute_calculator_code          = trap<69, decltype(table.execute_calculator_code)>();
    table.format_calculator_string         = trap<70, decltype(table.format_calculator_string)>();
    table.reserved32                       = trap<71, decltype(table.reserved32)>();
    table.reserved33                       = trap<72, decltype(table.reserved33)>();
    table.get_units_enum                   = trap<73, decltype(table.get_units_enum)>();
    table.get_aircraft_var_enum            = trap<74, decltype(table.get_aircraft_var_enum)>();
    table.aircraft_varget                  = trap<75, decltype(table.aircraft_varget)>();
    table.panel_register_c_callback        = trap<76, decltype(table.panel_register_c_callback)>();
    table.panel_get_registered_c_callback  = trap<77, decltype(table.panel_get_registered_c_callback)>();
    table.panel_get_aircraft_c_callback    = trap<78, decltype(table.panel_get_aircraft_c_callback)>();
    // This slot is separate from trigger_key_event, word 36, and only that one is replaced. An
    // event sent through here ends the process and reaches neither key_events nor the radio and
    // spoiler models.
    table.send_key_event                   = trap<79, decltype(table.send_key_event)>();
    table.register_key_event_handler       = trap<80, decltype(table.register_key_event_handler)>();
    table.unregister_key_event_handler     = trap<81, decltype(table.unregister_key_event_handler)>();
    table.reserved34                       = trap<82, decltype(table.reserved34)>();
    table.reserved35                       = trap<83, decltype(table.reserved35)>();
    table.process_shared_event_out         = trap<84, decltype(table.process_shared_event_out)>();
    // Word 85 is the last entry of the name table. A slot added after it needs a name there as
    // well as a line here, or its trap would have no name to print.
    table.is_master                        = trap<85, decltype(table.is_master)>();
    return table;
}

// Gives the name of any word, the linkage words included: 5 gives ModuleVersion and 36 gives
// trigger_key_event. The result points to a string literal, so it stays valid for the life of the
// program and must not be freed.
const char *panels_word_name(int index) {
    // The index is a plain int, so both ends are checked. -1 and 86 give an empty string, not a
    // null pointer, so a caller can print or compare the result without testing it first.
    if (index < 0 || index >= PANELS_LINKAGE_WORDS + PANELS_SERVICES) return "";
    return PANELS_WORD_NAMES[index];
}
