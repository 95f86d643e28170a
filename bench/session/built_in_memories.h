// The memories the radio holds before it has read a file, as a pilot would
// find them: on a panel session of its own, USERPROFILE at an empty folder,
// the selector turned up to channel 4 and back down to 1 by the scenario
// actions a file would hold, each channel's frequency heard in its
// KEY_COM_RADIO_SET (never to 0, which would capture the COM frequency;
// nothing is stored).
#pragma once

#include <string>
#include <vector>

// Channels 1 to 4's frequency codes, or empty when the radio does not
// answer so. The module is unloaded before this returns, so nothing of the
// learning (the memory file path it took) stays with a later load: call it
// while no other panel holds the module; USERPROFILE is left for the next
// panel to set.
std::vector<unsigned> learn_built_in_memories(const std::string &module_path);
