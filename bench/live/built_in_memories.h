// The memories the radio holds before it has read a file, as a pilot would
// find them: with USERPROFILE pointed at an empty folder, the radio is
// placed and its selector turned up to channel 4 and back down to 1, one
// drag at a time, and the frequency each channel recalls is heard in its
// KEY_COM_RADIO_SET. The selector never reaches 0, which would capture the
// COM frequency, and nothing is stored.
#pragma once

#include <string>
#include <vector>

#include "bench/bench_panel.h"

// On a panel whose module is loaded and whose radio is not placed yet:
// `codes` gets channels 1 to 4's frequency codes. USERPROFILE points at
// `profile_folder` again afterwards, and the radio stays placed, for its
// set-up to be run again. False, with `codes` empty, when the radio does
// not answer as expected.
bool learn_built_in_memories(BenchPanel &bench, const std::string &profile_folder,
                             std::vector<unsigned> &codes);
