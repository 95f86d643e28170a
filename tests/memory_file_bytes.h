// The memory file's bytes: four slots, channel 1 first, each a
// little-endian single-precision float. Of no module or host, so the
// suites that build the module's loading and saving without either (the
// Windows twin) read and make the file as the native suite does.
#pragma once

#include <vector>

// The memory file's four slots as stored.
std::vector<float> slots_of_file(const std::vector<unsigned char> &bytes);
std::vector<unsigned char> file_bytes_of_slots(const std::vector<float> &slots);
