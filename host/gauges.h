// The host panel-services interface: every record, callback form, service,
// flag, cursor, key event and variable id that passes between the panel host
// and a gauge module.
//
// This one file fixes the layout of the host records for this project: the
// module, the substitute host and the bench all build against it. A builder
// who must match another host's record layout changes this file alone.
//
// Units: positions and sizes in pixels, key-event values as 32-bit words,
// variable values as unsigned 32-bit integers or 64-bit floats.
#pragma once

#include <stdint.h>

// Host callbacks use the standard calling convention on 32-bit Windows.
#if defined(_WIN32) && defined(__i386__)
#define FSAPI __stdcall
#else
#define FSAPI
#endif

typedef int32_t SINT32;
typedef uint32_t UINT32;
typedef uint32_t FLAGS32;
typedef uint32_t ID32;
typedef double FLOAT64;

// ---------------------------------------------------------------------------
// Services sent to a gauge callback.

enum {
    PANEL_SERVICE_PRE_QUERY = 0,  // a gauge instance is being set up
    PANEL_SERVICE_POST_QUERY = 1,
    PANEL_SERVICE_PRE_INSTALL = 2,
    PANEL_SERVICE_POST_INSTALL = 3,
    PANEL_SERVICE_PRE_INITIALIZE = 4,
    PANEL_SERVICE_POST_INITIALIZE = 5,
    PANEL_SERVICE_PRE_UPDATE = 6,
    PANEL_SERVICE_POST_UPDATE = 7,  // sent every update cycle
    PANEL_SERVICE_PRE_GENERATE = 8,
    PANEL_SERVICE_POST_GENERATE = 9,
    PANEL_SERVICE_PRE_DRAW = 10,
    PANEL_SERVICE_POST_DRAW = 11,
    PANEL_SERVICE_PRE_KILL = 12,
    PANEL_SERVICE_POST_KILL = 13,
};

// ---------------------------------------------------------------------------
// Mouse flags, cursors and mouse-area kinds.

enum : FLAGS32 {
    MOUSE_LEFTRELEASE = 0x00020000,
    MOUSE_LEFTDRAG = 0x00800000,
    MOUSE_LEFTSINGLE = 0x20000000,
};

enum {
    CURSOR_NONE = -1,
    CURSOR_NORMAL = 0,
    CURSOR_HAND = 5,
};

enum {
    MOUSE_RECT_EOL = 0,         // end of the area list
    MOUSE_RECT_PARENT = 1,      // opens a group of child areas
    MOUSE_RECT_CHILD = 2,       // an area with a handler
    MOUSE_RECT_END_PARENT = 3,  // closes the group
};

// ---------------------------------------------------------------------------
// Key events the gauges send, and the variables they read.

enum : ID32 {
    KEY_COM_RADIO_WHOLE_DEC = 65636,
    KEY_COM_RADIO_WHOLE_INC = 65637,
    KEY_COM_RADIO_FRACT_DEC = 65638,
    KEY_COM_RADIO_FRACT_INC = 65639,
    KEY_COM_RADIO_SET = 65707,
    KEY_SPOILERS_SET = 65786,  // the slats: 0 retracted, 16383 deployed
    KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE = 66718,  // 0: the slats came out
};

enum : ID32 {
    COM_FREQUENCY = 23,         // unsigned 32-bit frequency code
    AIRSPEED = 61,              // 64-bit float, knots
    SPOILERS_HANDLE_POS = 325,  // 64-bit float: the slats' position
    FLAPS_HANDLE_POS = 328,     // 64-bit float
    G_FORCE = 351,              // 64-bit float, about 624 per g
};

// Frequency code: MHz and decimals of a COM frequency as packed decimal
// without the leading "1": 121.50 is 0x2150.

// ---------------------------------------------------------------------------
// Basic records.

typedef struct PIXPOINT {
    SINT32 x;
    SINT32 y;
} PIXPOINT;

typedef struct PIXBOX {
    SINT32 x;
    SINT32 y;
    SINT32 width;
    SINT32 height;
} PIXBOX;

// A host variable: the caller sets `id`, `lookup_var` refreshes the value.
typedef struct MODULE_VAR {
    ID32 id;
    union {
        UINT32 n;   // COM_FREQUENCY
        FLOAT64 f;  // every other variable
    } var_value;
} MODULE_VAR;

// ---------------------------------------------------------------------------
// Elements. Every element record starts with an ELEMENT_HEADER; the header's
// `element_type` says which record it is.

enum {
    ELEMENT_TYPE_STATIC_IMAGE = 0,
    ELEMENT_TYPE_NEEDLE = 1,
    ELEMENT_TYPE_STRING = 2,
    ELEMENT_TYPE_SLIDER = 3,
    ELEMENT_TYPE_ICON = 4,
};

enum {
    IMAGE_USE_TRANSPARENCY = 0x1,  // pure black pixels are not drawn
    IMAGE_USE_ERASE = 0x2,
    IMAGE_USE_BRIGHT = 0x4,
};

// String drawing flags. Windows headers define the same name with the same
// value, spelt the same so either order of inclusion compiles.
#ifndef DT_CENTER
#define DT_CENTER 0x00000001
#endif

enum { RESOURCE_NONE = -1 };

typedef struct ELEMENT_HEADER ELEMENT_HEADER;

// The element's value: needle angle in degrees, icon index, slider offset in
// pixels. A string element's callback also writes its text.
typedef FLOAT64 (FSAPI *ELEMENT_CALLBACK)(ELEMENT_HEADER *element);

struct ELEMENT_HEADER {
    UINT32 element_type;
    SINT32 resource_id;              // bitmap id, RESOURCE_NONE for none
    PIXPOINT position;               // top left; for a needle, its pivot
    ELEMENT_HEADER *const *next_element;  // children, null-terminated; or null
    FLAGS32 image_flags;
};

typedef struct ELEMENT_STATIC_IMAGE {
    ELEMENT_HEADER header;
} ELEMENT_STATIC_IMAGE;

typedef struct NONLINEARITY {
    PIXPOINT pt;
    FLOAT64 value;
} NONLINEARITY;

typedef struct ELEMENT_NEEDLE {
    ELEMENT_HEADER header;
    PIXPOINT reference;  // the pivot inside the bitmap
    ELEMENT_CALLBACK callback;
    const NONLINEARITY *nonlinearity;
    UINT32 nonlinearity_count;
} ELEMENT_NEEDLE;

typedef struct ELEMENT_STRING {
    ELEMENT_HEADER header;
    PIXPOINT size;
    UINT32 max_chars;
    ID32 source_var[3];  // 0: none
    ELEMENT_CALLBACK callback;
    UINT32 fg_color;      // Windows colour value, red in the low byte
    UINT32 bg_color;
    UINT32 hilite_color;
    const char *font_name;
    UINT32 font_weight;
    UINT32 font_charset;
    FLAGS32 draw_text_flags;
    const void *highlight_list;
    char *string;  // set by the host: room for max_chars and a terminator
} ELEMENT_STRING;

typedef struct ELEMENT_SLIDER {
    ELEMENT_HEADER header;
    FLOAT64 scale_x;
    ELEMENT_CALLBACK callback_x;  // null: no horizontal value
    FLOAT64 scale_y;
    ELEMENT_CALLBACK callback_y;  // null: no vertical value
} ELEMENT_SLIDER;

typedef struct ELEMENT_ICON {
    ELEMENT_HEADER header;
    UINT32 image_count;  // bitmaps resource_id, resource_id + 1, ...
    ELEMENT_CALLBACK callback;
} ELEMENT_ICON;

// ---------------------------------------------------------------------------
// Mouse areas.

typedef SINT32 (FSAPI *MOUSE_FUNCTION)(PIXPOINT *relative_point,
                                       FLAGS32 mouse_flags);

typedef struct MOUSERECT {
    UINT32 rect_type;  // MOUSE_RECT_*
    PIXBOX relative_box;
    SINT32 cursor;
    ID32 help_id;
    FLAGS32 mouse_flags;  // the events the area subscribes to
    ID32 event_id;
    MOUSE_FUNCTION mouse_function;
    void *api_data;
} MOUSERECT;

// ---------------------------------------------------------------------------
// Gauge headers.

typedef struct GAUGEHDR GAUGEHDR;

typedef void (FSAPI *GAUGE_CALLBACK)(GAUGEHDR *gauge, SINT32 service_id,
                                     UINT32 extra_data);
typedef void (FSAPI *QUERY_ROUTINE)(void);
typedef void (FSAPI *INSTALL_ROUTINE)(void *resource_handle);
typedef void (FSAPI *INITIALIZE_ROUTINE)(void);
typedef void (FSAPI *UPDATE_ROUTINE)(void);
typedef void (FSAPI *GENERATE_ROUTINE)(UINT32 phase);
typedef void (FSAPI *DRAW_ROUTINE)(void);
typedef void (FSAPI *KILL_ROUTINE)(void);

struct GAUGEHDR {
    UINT32 gauge_header_version;
    const char *gauge_name;
    ELEMENT_HEADER *const *elements_list;  // root elements, null-terminated
    QUERY_ROUTINE query_routine;
    INSTALL_ROUTINE install_routine;
    INITIALIZE_ROUTINE initialize_routine;
    UPDATE_ROUTINE update_routine;
    GENERATE_ROUTINE generate_routine;
    DRAW_ROUTINE draw_routine;
    KILL_ROUTINE kill_routine;
    void *reserved;
    UINT32 size_x_mm;  // default size
    UINT32 size_y_mm;
    FLOAT64 x_adjust;
    FLOAT64 y_adjust;
    void *user_data;
    void *parameters;
    MOUSERECT *mouse_rect;  // null: no mouse areas
    GAUGE_CALLBACK gauge_callback;
    UINT32 user_area[10];
    FLAGS32 flags;
};

enum { GAUGE_HEADER_VERSION_FS800 = 800 };

// ---------------------------------------------------------------------------
// The host's service table, and the two records a module exports.

typedef struct PANELS {
    void (FSAPI *trigger_key_event)(ID32 event_id, UINT32 value);
    void (FSAPI *lookup_var)(MODULE_VAR *var);
    void (FSAPI *element_list_query)(ELEMENT_HEADER *root);
    void (FSAPI *element_list_install)(ELEMENT_HEADER *root,
                                       void *resource_handle);
    void (FSAPI *element_list_initialize)(ELEMENT_HEADER *root);
    void (FSAPI *element_list_update)(ELEMENT_HEADER *root);
    void (FSAPI *element_list_generate)(ELEMENT_HEADER *root, UINT32 phase);
    void (FSAPI *element_list_plot)(ELEMENT_HEADER *root);
    void (FSAPI *element_list_kill)(ELEMENT_HEADER *root);
} PANELS;

enum { PANELS_ENTRY_ID = 0x0000000F };

typedef struct GAUGESIMPORT {
    struct {
        ID32 fnID;      // PANELS_ENTRY_ID
        PANELS *fnptr;  // written by the host after loading the module
    } PANELSentry;
    struct {
        ID32 fnID;  // 0
        void *fnptr;
    } nullentry;
} GAUGESIMPORT;

enum { GAUGE_TABLE_SLOTS = 3 };  // room for two headers and the null end

typedef struct GAUGESLINKAGE {
    ID32 ModuleID;
    void (FSAPI *ModuleInit)(void);
    void (FSAPI *ModuleDeinit)(void);
    FLAGS32 ModuleFlags;
    UINT32 ModulePriority;
    UINT32 ModuleVersion;
    GAUGEHDR *gauge_table[GAUGE_TABLE_SLOTS];  // null-terminated
} GAUGESLINKAGE;

enum { FS9LINK_VERSION = 0x0900 };
