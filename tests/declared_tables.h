// What the module declares, as the native and the Windows suites both
// expect it: the radio's mouse areas in list order, and every bitmap with
// its size and depth.
#pragma once

#include "host/gauges.h"

struct ExpectedArea {
    MOUSE_RECT_TYPE type;
    PIXBOX box;
    SINT32 cursor;
    FLAGS flags;
    bool has_handler;
};

inline constexpr ExpectedArea EXPECTED_RADIO_AREAS[] = {
    // type                 box                 cursor flags       handler
    {MOUSE_RECT_PARENT,     {0, 0, 0, 0},       -1,    0,          false},
    {MOUSE_RECT_CHILD,      {91, 113, 52, 52},  5,     0x20820000, true},
    {MOUSE_RECT_CHILD,      {106, 128, 21, 21}, 5,     0x20820000, true},
    {MOUSE_RECT_CHILD,      {32, 124, 20, 20},  5,     0x20820000, true},
    {MOUSE_RECT_CHILD,      {113, 15, 24, 24},  5,     0x20000000, true},
    {MOUSE_RECT_CHILD,      {42, 14, 30, 27},   5,     0x00800000, true},
    {MOUSE_RECT_END_PARENT, {0, 0, 0, 0},       -1,    0,          false},
    {MOUSE_RECT_EOL,        {0, 0, 0, 0},       -1,    0,          false},
};

struct ExpectedBitmap {
    int id;
    int width;
    int height;
    int bits;
};

inline constexpr ExpectedBitmap EXPECTED_BITMAPS[] = {
    // id    width height bits
    {131,    175,  175,   24},
    {132,    29,   29,    16},
    {133,    29,   29,    16},
    {134,    42,   42,    16},
    {135,    42,   42,    16},
    {140,    12,   12,    16},
    {141,    1,    1,     24},
    {65535,  20,   20,    24},
};
