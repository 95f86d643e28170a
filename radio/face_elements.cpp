// The radio's element records, from the last drawn to the first, so each
// can name its child. Positions are pixels on the face.
#include "radio/face_elements.h"

#include "radio/display_callbacks.h"

static const FLAGS32 FACE_IMAGE_FLAGS = IMAGE_USE_TRANSPARENCY;
static const FLAGS32 DISPLAY_IMAGE_FLAGS =
    IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE | IMAGE_USE_BRIGHT;
static const FLAGS32 PART_IMAGE_FLAGS = IMAGE_USE_TRANSPARENCY | IMAGE_USE_ERASE;

static const UINT32 DISPLAY_TEXT_COLOR = 0x010101;
static const UINT32 DISPLAY_BACKGROUND_COLOR = 0x000000;
static const UINT32 DISPLAY_HIGHLIGHT_COLOR = 0x5C5C5C;
static const UINT32 DISPLAY_FONT_WEIGHT = 700;
static const UINT32 DISPLAY_FONT_CHARSET = 1;
static const UINT32 KNOB_IMAGES = 2;

ELEMENT_SLIDER power_indicator = {
    {ELEMENT_TYPE_SLIDER, BITMAP_POWER_INDICATOR, {44, 30}, 0,
     PART_IMAGE_FLAGS},  // header
    0.0,                 // scale_x
    0,                   // callback_x
    1.0,                 // scale_y
    power_indicator_cb,  // callback_y
};

static ELEMENT_HEADER *const after_selector_pointer[] = {&power_indicator.header, 0};

ELEMENT_NEEDLE selector_pointer = {
    {ELEMENT_TYPE_NEEDLE, BITMAP_SELECTOR_POINTER, {42, 134},
     after_selector_pointer, PART_IMAGE_FLAGS},  // header: position is the pivot
    {10, 10},             // reference: the pivot inside the bitmap
    selector_pointer_cb,  // callback
    0,                    // nonlinearity
    0,                    // nonlinearity_count
};

static ELEMENT_HEADER *const after_selector_knob[] = {&selector_pointer.header, 0};

ELEMENT_ICON selector_knob_icon = {
    {ELEMENT_TYPE_ICON, BITMAP_SMALL_KNOB_0, {27, 119}, after_selector_knob,
     PART_IMAGE_FLAGS},     // header
    KNOB_IMAGES,            // image_count
    selector_knob_icon_cb,  // callback
};

static ELEMENT_HEADER *const after_inner_knob[] = {&selector_knob_icon.header, 0};

ELEMENT_ICON inner_knob_icon = {
    {ELEMENT_TYPE_ICON, BITMAP_SMALL_KNOB_0, {102, 123}, after_inner_knob,
     PART_IMAGE_FLAGS},  // header
    KNOB_IMAGES,         // image_count
    inner_knob_icon_cb,  // callback
};

static ELEMENT_HEADER *const after_outer_knob[] = {&inner_knob_icon.header, 0};

ELEMENT_ICON outer_knob_icon = {
    {ELEMENT_TYPE_ICON, BITMAP_LARGE_KNOB_0, {96, 118}, after_outer_knob,
     PART_IMAGE_FLAGS},  // header
    KNOB_IMAGES,         // image_count
    outer_knob_icon_cb,  // callback
};

static ELEMENT_HEADER *const after_display[] = {&outer_knob_icon.header, 0};

ELEMENT_STRING frequency_display = {
    {ELEMENT_TYPE_STRING, RESOURCE_NONE, {30, 70}, after_display,
     DISPLAY_IMAGE_FLAGS},                     // header
    {115, 26},                                 // size
    DISPLAY_TEXT_CHARS,                        // max_chars
    {COM_FREQUENCY, 0, 0},                     // source_var
    display_text_cb,                           // callback
    DISPLAY_TEXT_COLOR,                        // fg_color
    DISPLAY_BACKGROUND_COLOR,                  // bg_color
    DISPLAY_HIGHLIGHT_COLOR,                   // hilite_color
    "Quartz",                                  // font_name
    DISPLAY_FONT_WEIGHT,                       // font_weight
    DISPLAY_FONT_CHARSET,                      // font_charset
    DT_CENTER,                                 // draw_text_flags
    0,                                         // highlight_list
    0,                                         // string: set by the host
};

static ELEMENT_HEADER *const after_face[] = {&frequency_display.header, 0};

ELEMENT_STATIC_IMAGE face_background = {
    {ELEMENT_TYPE_STATIC_IMAGE, BITMAP_FACE, {0, 0}, after_face,
     FACE_IMAGE_FLAGS},  // header
};
