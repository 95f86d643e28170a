// The radio's mouse areas: a parent over the face with one child a control.
#pragma once

#include "host/gauges.h"

enum { RADIO_MOUSE_AREA_COUNT = 8 };  // parent, five controls, end, list end

extern MOUSERECT radio_mouse_areas[RADIO_MOUSE_AREA_COUNT];
