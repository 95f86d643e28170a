// The radio's counts and thresholds: the selector's positions, the memory
// channels, the power knob's positions, and the pointer travel in face
// pixels that each dragged control needs for one step (a step needs more
// than it, either way).
#pragma once

#include "host/gauges.h"

enum { CHANNEL_COUNT = 5 };  // slot 0: manual frequency; 1..4: memories
constexpr SINT32 MEMORY_CHANNELS = CHANNEL_COUNT - 1;
constexpr SINT32 POWER_MAX = 2;  // power knob positions 0..2; 0 is off

constexpr SINT32 KNOB_STEP_PX = 10;
constexpr SINT32 SELECTOR_STEP_PX = 15;
constexpr SINT32 POWER_STEP_PX = 10;
