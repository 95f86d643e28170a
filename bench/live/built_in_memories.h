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

// With the module at `module_path` loaded on a panel of its own, and
// unloaded again before this returns, so that nothing of the learning (the
// memory file path the radio took from the empty profile) stays with the
// module a later panel loads: `codes` gets channels 1 to 4's frequency
// codes. Call it while no other panel holds the module. USERPROFILE is left
// for the next panel to set. False, with `codes` empty, when the radio does
// not answer as expected.
bool learn_built_in_memories(const std::string &module_path, std::vector<unsigned> &codes);
