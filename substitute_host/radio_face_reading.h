// What the radio's face shows, read as a pilot reads it: the selector
// channel from the pointer's angle and the power knob's position from the
// indicator's offset.
#pragma once

// The selector channel 0..4 the pointer marks at `angle_deg`, or -1.
int channel_at_pointer(double angle_deg);

// The power knob position 0..2 the indicator marks at `offset_px`, or -1.
int power_at_indicator(double offset_px);
