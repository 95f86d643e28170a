// The simulator's panel interface as its gauge modules see it: every record,
// callback form, service, flag, cursor, key event and variable id that
// passes between the panel host and a gauge module, in the layout of the
// FSX-era panel system (gauge header version 800, module version 0x0900).
//
// On Windows every record has the simulator's own size and offsets, packed
// to 4 bytes on both builds, so that a double inside a record sits on a
// 4-byte boundary: on 32-bit Windows with 4-byte pointers, on 64-bit
// Windows with 8-byte pointers that may sit at 4 mod 8 (x86-64 reads them
// there; the module takes no pointer to such a field, which gcc's
// -Waddress-of-packed-member would make an error). Enums are 4 bytes on
// both. host/gauges_layout.cpp checks each field in both Windows builds.
// The native build uses the same declarations with 8-byte pointers and
// natural alignment; its sizes differ, and nothing native depends on them.
//
// Fields marked "host" are the host's run-time data: a gauge leaves them 0.
//
// Units: positions and sizes in pixels, key-event values as 32-bit words,
// variable values as unsigned 32-bit integers or 64-bit floats.
#pragma once

#include <stdint.h>

// Every host call, gauge routine and callback uses the standard calling
// convention on 32-bit Windows, whichever compiler builds it. 64-bit Windows
// has one calling convention for every call.
#if defined(_WIN32) && !defined(_WIN64)
#define FSAPI __stdcall
#else
#define FSAPI
#endif

typedef int8_t SINT8;
typedef uint8_t UINT8;
typedef int16_t SINT16;
typedef uint16_t UINT16;
typedef int32_t SINT32;
typedef uint32_t UINT32;
typedef float FLOAT32;
typedef double FLOAT64;
typedef int BOOL;         // the Windows BOOL
typedef SINT32 ID;        // resource, help, event and module ids
typedef UINT32 ID32;      // key-event ids
typedef SINT32 FLAGS;     // element and area flags
typedef UINT32 FLAGS32;   // mouse-event flags
typedef uintptr_t UINT_PTR;  // pointer-sized: 4 bytes on 32-bit Windows, 8 on 64-bit
typedef UINT32 VAR32;     // a BCD value
typedef UINT32 ERR;       // a service's result; 0 is success
typedef SINT32 PIXEL;
typedef UINT32 COLOR32;   // a Windows COLORREF: red in the low byte

// ---------------------------------------------------------------------------
// Services sent to a gauge callback, with what its extra word carries.

enum {
    PANEL_SERVICE_PRE_QUERY = 0,  // a gauge instance is being set up
    PANEL_SERVICE_POST_QUERY = 1,
    PANEL_SERVICE_PRE_INSTALL = 2,   // extra: the resource handle
    PANEL_SERVICE_POST_INSTALL = 3,  // extra: the resource handle
    PANEL_SERVICE_PRE_INITIALIZE = 4,
    PANEL_SERVICE_POST_INITIALIZE = 5,
    PANEL_SERVICE_PRE_UPDATE = 6,
    PANEL_SERVICE_POST_UPDATE = 7,  // sent every update cycle
    PANEL_SERVICE_PRE_GENERATE = 8,   // extra: the phase
    PANEL_SERVICE_POST_GENERATE = 9,  // extra: the phase
    PANEL_SERVICE_PRE_DRAW = 10,
    PANEL_SERVICE_POST_DRAW = 11,
    PANEL_SERVICE_PRE_KILL = 12,
    PANEL_SERVICE_POST_KILL = 13,
    PANEL_SERVICE_CONNECT_TO_WINDOW = 14,  // extra: the panel window
    PANEL_SERVICE_DISCONNECT = 15,         // extra: the panel window
    PANEL_SERVICE_PANEL_OPEN = 16,
    PANEL_SERVICE_PANEL_CLOSE = 17,
};

// ---------------------------------------------------------------------------
// Mouse flags, cursors and mouse-area kinds.

enum : FLAGS32 {
    MOUSE_NONE = 0,
    MOUSE_GETALL = 0x00000400,
    MOUSE_LEAVE = 0x00000800,
    MOUSE_MOVE_REPEAT = 0x00001000,
    MOUSE_WHEEL_DOWN = 0x00002000,
    MOUSE_WHEEL_UP = 0x00004000,
    MOUSE_WHEEL_SKIP = 0x00008000,
    MOUSE_WHEEL_FLIP = 0x00010000,
    MOUSE_LEFTRELEASE = 0x00020000,
    MOUSE_MIDDLERELEASE = 0x00040000,
    MOUSE_RIGHTRELEASE = 0x00080000,
    MOUSE_DOWN_REPEAT = 0x00200000,
    MOUSE_MOVE = 0x00400000,
    MOUSE_LEFTDRAG = 0x00800000,
    MOUSE_MIDDLEDRAG = 0x01000000,
    MOUSE_RIGHTDRAG = 0x02000000,
    MOUSE_LEFTDOUBLE = 0x04000000,
    MOUSE_MIDDLEDOUBLE = 0x08000000,
    MOUSE_RIGHTDOUBLE = 0x10000000,
    MOUSE_LEFTSINGLE = 0x20000000,
    MOUSE_MIDDLESINGLE = 0x40000000,
    MOUSE_RIGHTSINGLE = 0x80000000,
    MOUSE_LEFTALL = MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG | MOUSE_LEFTRELEASE,
};

typedef enum CURSOR_TYPE {
    CURSOR_NONE = -1,
    CURSOR_NORMAL = 0,
    CURSOR_UPARROW = 1,
    CURSOR_DOWNARROW = 2,
    CURSOR_LEFTARROW = 3,
    CURSOR_RIGHTARROW = 4,
    CURSOR_HAND = 5,
    CURSOR_CROSSHAIR = 6,
    CURSOR_GRAB = 7,
} CURSOR_TYPE;

enum { HELP_NONE = 0 };

typedef enum MOUSE_RECT_TYPE {
    MOUSE_RECT_EOL = 0,         // end of the whole list
    MOUSE_RECT_PARENT = 1,      // opens a group of child areas
    MOUSE_RECT_CHILD = 2,       // an area with a handler or an event
    MOUSE_RECT_END_PARENT = 3,  // closes the group
    MOUSE_RECT_USER = 4,        // a tooltip record
} MOUSE_RECT_TYPE;

// ---------------------------------------------------------------------------
// Key events the gauges send, and the variables they read.

enum : ID32 {
    KEY_ID_MIN = 0x00010000,
    KEY_COM_RADIO_WHOLE_DEC = 65636,
    KEY_COM_RADIO_WHOLE_INC = 65637,
    KEY_COM_RADIO_FRACT_DEC = 65638,
    KEY_COM_RADIO_FRACT_INC = 65639,
    KEY_COM_RADIO_SET = 65707,  // value: a frequency code
    KEY_SPOILERS_SET = 65786,   // the spoiler handle, which moves the slats here: 0 in, 16383 out
    KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE = 66718,  // 0: the slats came out
};

typedef enum GAUGE_TOKEN {
    MODULE_VAR_NONE = 0,
    COM_FREQUENCY = 23,         // BCD: the frequency code
    AIRSPEED = 61,              // knots
    SPOILERS_HANDLE_POS = 325,  // the spoiler handle's position, as the host reports it
    FLAPS_HANDLE_POS = 328,
    G_FORCE = 351,              // about 624 per g
} GAUGE_TOKEN;

// Frequency code: MHz and decimals of a COM frequency as packed decimal
// without the leading "1": 121.50 is 0x2150.

// The simulator packs its records to 4 bytes, on 64-bit Windows too.
// Natively the records keep their natural alignment instead: there is no
// host layout to match.
#if defined(_WIN32)
#pragma pack(push, 4)
#endif

// ---------------------------------------------------------------------------
// Basic records.

typedef struct PIXPOINT {
    PIXEL x;
    PIXEL y;
} PIXPOINT;

typedef struct PIXBOX {
    PIXEL x;
    PIXEL y;
    PIXEL size_x;  // width
    PIXEL size_y;  // height
} PIXBOX;

// A variable's value, in the member its type needs: `n` for numbers, `d` for
// BCD values such as COM_FREQUENCY. The 32-bit members overlay the low half
// of `n`.
typedef union UNIVERSAL_VAR {
    FLOAT64 n;
    BOOL b;
    SINT32 e;  // an enumeration
    FLAGS f;
    void *p;
    VAR32 d;  // BCD
    VAR32 o;  // octal, coded in BCD
} UNIVERSAL_VAR;

typedef enum VAR_TYPE { VAR_TYPE_NONE = 0 } VAR_TYPE;  // set by the host

// A host variable: the gauge sets `id`, `lookup_var` refreshes `var_value`.
typedef struct MODULE_VAR {
    GAUGE_TOKEN id;
    void *var_ptr;            // host
    VAR_TYPE var_type;        // host
    UNIVERSAL_VAR var_value;  // host: the value after lookup_var
    UNIVERSAL_VAR var_old;    // host
} MODULE_VAR;

// ---------------------------------------------------------------------------
// Elements. Every element record starts with an ELEMENT_HEADER; the header's
// `element_type` says which record it is.

typedef enum ELEMENT_TYPE_ENUM {
    ELEMENT_TYPE_STATIC_IMAGE = 0,
    ELEMENT_TYPE_NEEDLE = 1,
    ELEMENT_TYPE_STRING = 2,
    ELEMENT_TYPE_SLIDER = 3,
    ELEMENT_TYPE_ICON = 4,
    ELEMENT_TYPE_MOVING_IMAGE = 5,
    ELEMENT_TYPE_SPRITE = 6,
} ELEMENT_TYPE_ENUM;

// Image flags. The gauge sets the static ones; the host owns bits 25 to 31
// at run time.
enum : UINT32 {
    IMAGE_USE_TRANSPARENCY = 0x1,  // pure black pixels are not drawn
    IMAGE_USE_ERASE = 0x2,
    IMAGE_USE_BRIGHT = 0x4,
    IMAGE_ERASE_ON_FAILURE = 1u << 3,
    IMAGE_NO_STATIC_BLENDING = 1u << 4,
    IMAGE_CREATE_DIBSECTION = 1u << 5,
    IMAGE_BILINEAR_GRAY = 1u << 6,
    IMAGE_BILINEAR_COLOR = 1u << 7,
    IMAGE_PRESERVE_COLOR_IN_HUD = 1u << 8,
    IMAGE_CONTAINS_NO_MASK = 1u << 9,
    IMAGE_SPRITE_FORCE_TRANS = 1u << 10,
    IMAGE_BLT_MASK_ONLY = 1u << 11,
    IMAGE_CONTAINS_MASK = 1u << 12,
    IMAGE_USE_ALPHA = 1u << 13,
    IMAGE_USE_LUMINOUS = 1u << 14,
    IMAGE_USE_LUMINOUS_PARTIAL = 1u << 15,
    IMAGE_ERASE_ALWAYS = 1u << 16,
    IMAGE_HIDDEN_TREE = 1u << 25,  // host, and the rest
    IMAGE_NO_STRETCH = 1u << 27,
    IMAGE_HUD_COLOR_MAP = 1u << 28,
    IMAGE_NO_TRANSLATION = 1u << 29,
    IMAGE_HIDDEN = 1u << 30,
    IMAGE_ON_SCREEN = 1u << 31,
};

// String drawing flags and font values. Windows headers define the same
// names with the same values, spelt the same so either order of inclusion
// compiles.
#ifndef DT_CENTER
#define DT_CENTER 0x00000001
#endif
#ifndef FW_BOLD
#define FW_BOLD 700
#endif
#ifndef DEFAULT_CHARSET
#define DEFAULT_CHARSET 1
#endif

// The resource id of an element without a bitmap, as the string element has.
enum { RESOURCE_NONE = -1 };

typedef enum FAILURE_KEY { FAIL_NONE = 0 } FAILURE_KEY;
typedef enum FAILURE_ACTION { FAIL_ACTION_NONE = 0 } FAILURE_ACTION;

typedef struct FAILURE_RECORD {
    FAILURE_KEY key;
    FAILURE_ACTION action;
    void *reserved;
} FAILURE_RECORD;

struct IMAGE;  // the host's bitmaps, never looked into by a gauge

// The host's images of an element.
typedef struct IMAGE_SET {
    IMAGE *final;
    IMAGE *source;
    IMAGE *reserved1;
    IMAGE *reserved2;
} IMAGE_SET;

typedef struct GAUGEHDR GAUGEHDR;
typedef struct ELEMENT_HEADER ELEMENT_HEADER;

struct ELEMENT_HEADER {
    ELEMENT_TYPE_ENUM element_type;
    ID resource_id;              // bitmap id, RESOURCE_NONE for none
    PIXPOINT position;           // top left; for a needle, its pivot
    PIXPOINT previous_position;  // host
    PIXPOINT ofs;                // a needle's pivot inside its bitmap
    GAUGEHDR *gauge_header;      // the gauge the element belongs to
    ELEMENT_HEADER *previous_element;  // host
    ELEMENT_HEADER **next_element;     // children, null-terminated; or null
    FAILURE_RECORD *failure_systems;   // null: no failures apply
    FLAGS image_flags;
    FLAGS aircraft_special_instrumentation;
    FLAGS reserved;
};

typedef FLOAT64 (FSAPI *MODULE_VAR_CB)(MODULE_VAR *var);
typedef FLOAT64 (FSAPI *FN_FLOAT64)(FLOAT64 value);

typedef struct ELEMENT_STATIC_IMAGE {
    ELEMENT_HEADER header;
    IMAGE_SET image_data;  // host, and the rest
    IMAGE *save_buffer;
    void *hdc;
    void *hbmp;
    void *reserved1;
    IMAGE *reserved2;
} ELEMENT_STATIC_IMAGE;

typedef struct NONLINEARITY {
    PIXPOINT pt;
    FLOAT64 value;
    FLOAT64 degrees;
} NONLINEARITY;

typedef struct ELEMENT_NEEDLE ELEMENT_NEEDLE;
// The needle's value; the host turns it into the needle's angle.
typedef FLOAT64 (FSAPI *NEEDLE_UPDATE_CALLBACK)(ELEMENT_NEEDLE *needle);

struct ELEMENT_NEEDLE {
    ELEMENT_HEADER header;
    MODULE_VAR source_var;
    MODULE_VAR_CB source_var_cb;  // 0
    FN_FLOAT64 display_value_fn;  // 0
    FN_FLOAT64 angle_fn;          // 0
    FN_FLOAT64 lag_fn;            // 0
    PIXPOINT reference;           // a point the host watches to redraw; 0, 0
    NONLINEARITY *nonlinearity_table;
    UINT32 nonlinearity_table_size;
    SINT32 max_degrees_per_tick;
    FLOAT64 readout_goal;  // host, up to update_cb
    FLOAT64 theta_goal;
    FLOAT64 theta;
    PIXPOINT reference_old;
    PIXPOINT o0;
    PIXPOINT o1;
    PIXPOINT o2;
    PIXPOINT o3;
    IMAGE_SET needle_data;
    IMAGE *texture_data;
    UINT32 texture_handle;
    IMAGE *save_buffer;
    PIXPOINT save_position;
    NEEDLE_UPDATE_CALLBACK update_cb;
    PIXPOINT save_size;  // host
};

typedef struct SEQ_REC {
    SINT32 seq_id;
    SINT32 sel_str;
    SINT32 sel_end;
} SEQ_REC;

typedef struct ELEMENT_STRING ELEMENT_STRING;
// Writes the text to show into `string->string` and returns a number.
typedef FLOAT64 (FSAPI *STRING_UPDATE_CALLBACK)(ELEMENT_STRING *string);

enum { STRING_SOURCE_VARS = 3, FONT_NAME_SIZE = 32 };

struct ELEMENT_STRING {
    ELEMENT_HEADER header;
    MODULE_VAR source_var[STRING_SOURCE_VARS];  // ids; 0: none
    FLOAT64 save_var[STRING_SOURCE_VARS];       // host
    MODULE_VAR_CB source_var_cb[STRING_SOURCE_VARS];  // 0
    FN_FLOAT64 source_fn;                             // 0
    char *string;      // host: room for max_string_length and a terminator
    char *string_old;  // host
    PIXPOINT img_size;  // the box, width and height
    IMAGE *string_data;  // host
    IMAGE *save_buffer;  // host
    COLOR32 fg_color;
    COLOR32 bg_color;
    COLOR32 hilite_color;
    void *hdc;  // host: the drawing handles, to font_name
    void *hfont;
    void *reserved1;
    void *hbmp;
    void *reserved2;
    void *hbrush;
    void *reserved3;
    char font_name[FONT_NAME_SIZE];
    SINT32 font_weight;  // FW_BOLD is 700
    UINT8 font_charset;
    UINT32 draw_text_flags;  // DT_*
    UINT16 max_string_length;  // characters
    UINT16 char_width;  // host
    SINT16 sel_str;     // host
    SINT16 sel_end;     // host
    SEQ_REC *seq;       // the highlight list, or null
    SINT32 save_global_seq;  // host
    SINT32 char_height;  // the font's size; 0: the host sizes it to the box
    STRING_UPDATE_CALLBACK update_cb;
    BOOL use_user_color;  // set through element_use_color
    COLOR32 user_color;
};

typedef struct ELEMENT_SLIDER ELEMENT_SLIDER;
// One axis's value; the host scales it into a pixel offset.
typedef FLOAT64 (FSAPI *SLIDER_UPDATE_CALLBACK)(ELEMENT_SLIDER *slider);

struct ELEMENT_SLIDER {
    ELEMENT_HEADER header;
    MODULE_VAR source_var_x;
    MODULE_VAR_CB source_var_x_cb;  // 0
    FLOAT64 scale_x;
    FN_FLOAT64 lag_fn_x;  // 0
    MODULE_VAR source_var_y;
    MODULE_VAR_CB source_var_y_cb;  // 0
    FLOAT64 scale_y;
    FN_FLOAT64 lag_fn_y;    // 0
    IMAGE_SET slider_data;  // host
    IMAGE *save_buffer;     // host
    SLIDER_UPDATE_CALLBACK update_x_cb;  // 0: no horizontal value
    SLIDER_UPDATE_CALLBACK update_y_cb;  // 0: no vertical value
    FLOAT64 previous_x;  // host
    FLOAT64 previous_y;  // host
};

typedef struct ELEMENT_ICON ELEMENT_ICON;
// The icon's value, read by its switch type.
typedef FLOAT64 (FSAPI *ICON_UPDATE_CALLBACK)(ELEMENT_ICON *icon);

// How an icon turns its value into an image: SET_CUR_ICON takes the value
// as the image index, 0 for the first.
enum {
    ICON_SWITCH_TYPE_SET_CUR_ICON = 0,
    ICON_SWITCH_TYPE_SET_CUR_USING_RANGE = 1,
    ICON_SWITCH_TYPE_STEP_TO = 3,
    ICON_SWITCH_TYPE_STEP_TO_USING_RANGE = 4,
};

struct ELEMENT_ICON {
    ELEMENT_HEADER header;  // resource_id: the first image; the next follow it
    MODULE_VAR source_var;
    MODULE_VAR_CB source_var_cb;  // 0
    SINT32 switch_type;
    SINT32 switch_count;  // host
    FLOAT64 scale;
    SINT32 offset;
    SINT32 num_icons;
    SINT32 cur_icon;        // host, to reserved1
    SINT32 dst_icon;
    IMAGE_SET *picon_data;
    IMAGE *save_buffer;
    ICON_UPDATE_CALLBACK update_cb;
    ID reserved1;
};

// ---------------------------------------------------------------------------
// Mouse areas.

// A mouse handler. The first argument really points to a MOUSECALLBACK,
// whose first field is the point; the result's meaning is not defined.
typedef BOOL (FSAPI *MOUSE_FUNCTION)(PIXPOINT *relative_point,
                                     FLAGS32 mouse_flags);

typedef struct MOUSERECT {
    MOUSE_RECT_TYPE rect_type;
    PIXBOX relative_box;
    CURSOR_TYPE cursor;
    ID help_id;
    FLAGS mouse_flags;  // the events the area subscribes to
    ID event_id;        // a key event the host sends itself, or 0
    MOUSE_FUNCTION mouse_function;
    void *api_data;
} MOUSERECT;

// What a mouse handler's first argument points to.
typedef struct MOUSECALLBACK {
    PIXPOINT relative_point;
    void *user_data;   // the gauge's GAUGEHDR
    MOUSERECT *mouse;  // the area that was hit
    PIXPOINT screen_point;
    void *reserved;
} MOUSECALLBACK;

// ---------------------------------------------------------------------------
// Gauge headers.

// extra_data is a resource or window handle for some services: pointer-sized.
typedef void (FSAPI *GAUGE_CALLBACK)(GAUGEHDR *gauge, SINT32 service_id,
                                     UINT_PTR extra_data);
typedef void (FSAPI *QUERY_ROUTINE)(void);
typedef void (FSAPI *INSTALL_ROUTINE)(void *resource_file_handle);
typedef void (FSAPI *INITIALIZE_ROUTINE)(void);
typedef void (FSAPI *UPDATE_ROUTINE)(void);
typedef void (FSAPI *GENERATE_ROUTINE)(UINT32 phase);
typedef void (FSAPI *DRAW_ROUTINE)(void);
typedef void (FSAPI *KILL_ROUTINE)(void);
// The header's serialisation and event callbacks: no FSAPI.
typedef void (*GAUGE_SERIALIZE_CALLBACK)(void);

enum { GAUGE_USER_AREA_VALUES = 10 };

struct GAUGEHDR {
    UINT32 gauge_header_version;
    char *gauge_name;
    ELEMENT_HEADER **elements_list;  // points at the one root pointer
    QUERY_ROUTINE query_routine;
    INSTALL_ROUTINE install_routine;
    INITIALIZE_ROUTINE initialize_routine;
    UPDATE_ROUTINE update_routine;
    GENERATE_ROUTINE generate_routine;
    DRAW_ROUTINE draw_routine;
    KILL_ROUTINE kill_routine;
    void *reserved1;
    UINT32 size_x_mm;  // the default size
    UINT32 size_y_mm;
    FLOAT32 x_adjust;  // host: the scale from the gauge to the screen
    FLOAT32 y_adjust;
    void *reserved2;
    void *reserved3;
    PIXPOINT position;  // host
    void *reserved4;
    MOUSERECT *mouse_rect;  // null: no mouse areas
    GAUGE_CALLBACK gauge_callback;
    UINT_PTR user_data;  // pointer-sized
    char *parameters;  // host
    char *usage;
    SINT32 reserved5;
    void *reserved6;
    PIXPOINT size;  // host
    FLOAT64 user_area[GAUGE_USER_AREA_VALUES];
    FLAGS32 flags;  // host, to the end
    void *reserved7;
    struct {
        UINT32 data1;
        UINT16 data2;
        UINT16 data3;
        UINT8 data4[8];
    } guid;
    UINT32 key_id;
    GAUGE_SERIALIZE_CALLBACK serialize_size_callback;
    GAUGE_SERIALIZE_CALLBACK serialize_callback;
    GAUGE_SERIALIZE_CALLBACK deserialize_callback;
    GAUGE_SERIALIZE_CALLBACK event_size_callback;
    GAUGE_SERIALIZE_CALLBACK process_event_callback;
    PIXPOINT original_position;
};

enum { GAUGE_HEADER_VERSION_FS800 = 800 };

// ---------------------------------------------------------------------------
// The host's service table, and the two records a module exports.

typedef void (FSAPI *MODULE_INIT)(void);
typedef void (FSAPI *MODULE_DEINIT)(void);
// A service the module never calls; only its slot matters.
typedef void (FSAPI *PANELS_SERVICE)(void);

typedef struct PANELS {
    ID ModuleID;  // the host's own linkage words
    MODULE_INIT ModuleInit;
    MODULE_DEINIT ModuleDeinit;
    FLAGS32 ModuleFlags;
    UINT32 ModulePriority;
    UINT32 ModuleVersion;
    PANELS_SERVICE reserved1;
    PANELS_SERVICE reserved2;
    PANELS_SERVICE reserved3;
    PANELS_SERVICE reserved4;
    PANELS_SERVICE reserved5;
    PANELS_SERVICE is_panel_window_visible_ident;
    PANELS_SERVICE tooltip_units_getset;
    PANELS_SERVICE reserved7;
    PANELS_SERVICE reserved8;
    PANELS_SERVICE reserved9;
    PANELS_SERVICE reserved10;
    PANELS_SERVICE reserved11;
    PANELS_SERVICE reserved12;
    PANELS_SERVICE reserved13;
    PANELS_SERVICE reserved14;
    PANELS_SERVICE reserved15;
    PANELS_SERVICE reserved16;
    PANELS_SERVICE reserved17;
    void (FSAPI *element_list_query)(ELEMENT_HEADER *element);
    void (FSAPI *element_list_install)(ELEMENT_HEADER *element,
                                       void *resource_file_handle);
    void (FSAPI *element_list_initialize)(ELEMENT_HEADER *element);
    void (FSAPI *element_list_update)(ELEMENT_HEADER *element);
    void (FSAPI *element_list_generate)(ELEMENT_HEADER *element, UINT32 phase);
    void (FSAPI *element_list_plot)(ELEMENT_HEADER *element);
    void (FSAPI *element_list_erase)(ELEMENT_HEADER *element);
    void (FSAPI *element_list_kill)(ELEMENT_HEADER *element);
    PANELS_SERVICE mouse_list_install;
    PANELS_SERVICE mouse_list_register;
    PANELS_SERVICE mouse_list_unregister;
    PANELS_SERVICE panel_window_toggle;
    ERR (FSAPI *trigger_key_event)(ID32 event_id, UINT32 value);
    PANELS_SERVICE register_var_by_name;
    void (FSAPI *initialize_var)(MODULE_VAR *var);
    PANELS_SERVICE initialize_var_by_name;
    void (FSAPI *lookup_var)(MODULE_VAR *var);
    PANELS_SERVICE unregister_var_by_name;
    PANELS_SERVICE unregister_all_named_vars;
    PANELS_SERVICE reserved18;
    PANELS_SERVICE reserved19;
    PANELS_SERVICE panel_window_close_ident;
    PANELS_SERVICE panel_window_open_ident;
    PANELS_SERVICE panel_window_toggle_hud_color;
    PANELS_SERVICE panel_window_toggle_hud_units;
    PANELS_SERVICE radio_stack_popup;
    PANELS_SERVICE radio_stack_autoclose;
    PANELS_SERVICE check_named_variable;
    PANELS_SERVICE register_named_variable;
    PANELS_SERVICE get_named_variable_value;
    PANELS_SERVICE get_named_variable_typed_value;
    PANELS_SERVICE set_named_variable_value;
    PANELS_SERVICE set_named_variable_typed_value;
    PANELS_SERVICE reserved26;
    PANELS_SERVICE reserved27;
    PANELS_SERVICE get_name_of_named_variable;
    PANELS_SERVICE reserved29;
    PANELS_SERVICE panel_resource_string_get;
    PANELS_SERVICE panel_window_toggle_menu_id;
    PANELS_SERVICE reserved30;
    PANELS_SERVICE reserved31;
    PANELS_SERVICE element_use_color;
    PANELS_SERVICE set_gauge_flags;
    PANELS_SERVICE get_gauge_flags;
    PANELS_SERVICE gauge_calculator_code_precompile;
    PANELS_SERVICE execute_calculator_code;
    PANELS_SERVICE format_calculator_string;
    PANELS_SERVICE reserved32;
    PANELS_SERVICE reserved33;
    PANELS_SERVICE get_units_enum;
    PANELS_SERVICE get_aircraft_var_enum;
    PANELS_SERVICE aircraft_varget;
    PANELS_SERVICE panel_register_c_callback;
    PANELS_SERVICE panel_get_registered_c_callback;
    PANELS_SERVICE panel_get_aircraft_c_callback;
    PANELS_SERVICE send_key_event;
    PANELS_SERVICE register_key_event_handler;
    PANELS_SERVICE unregister_key_event_handler;
    PANELS_SERVICE reserved34;
    PANELS_SERVICE reserved35;
    PANELS_SERVICE process_shared_event_out;
    PANELS_SERVICE is_master;
} PANELS;

enum { PANELS_LINKAGE_WORDS = 6, PANELS_SERVICES = 80 };

// The id of ImportTable's one entry, where the host stores its PANELS.
enum { PANELS_ENTRY_ID = 0x0000000F };

typedef struct GAUGESIMPORT {
    struct {
        ID fnID;        // PANELS_ENTRY_ID
        PANELS *fnptr;  // written by the host after loading the module
    } PANELSentry;
    struct {
        ID fnID;  // 0
        void *fnptr;
    } nullentry;
} GAUGESIMPORT;

enum { GAUGE_TABLE_SLOTS = 3 };  // room for two headers and the null end

// The host reads the gauge table up to its null entry; this module's table
// holds two headers.
typedef struct GAUGESLINKAGE {
    ID ModuleID;
    MODULE_INIT ModuleInit;
    MODULE_DEINIT ModuleDeinit;
    FLAGS32 ModuleFlags;
    UINT32 ModulePriority;
    UINT32 ModuleVersion;
    GAUGEHDR *gauge_header_ptr[GAUGE_TABLE_SLOTS];
} GAUGESLINKAGE;

enum { FS9LINK_VERSION = 0x0900 };

#if defined(_WIN32)
#pragma pack(pop)
#endif
