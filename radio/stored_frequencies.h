// The memory file: slots 1..4 of channel_frequencies as four little-endian
// IEEE-754 single-precision floats, 16 bytes, no header, in
// %userprofile%\FSX Tavelo\StoredFrequencies.bcd.
#pragma once

#include <stddef.h>

#include "radio/radio_limits.h"

// A slot a memory channel, each one float; what a save writes, and so the
// most a save's leftover holds.
constexpr size_t SLOT_BYTES = 4;
constexpr size_t MEMORY_FILE_BYTES = SLOT_BYTES * MEMORY_CHANNELS;

enum { FREQUENCY_PATH_SIZE = 250 };  // bytes, terminator included
// The longest profile path under which the radio keeps its memories: the
// path buffer less the memory folder's and the file's pieces and the
// terminator. A longer one counts as a missing profile.
enum { PROFILE_PATH_MAX_CHARS = 216 };

// The memory file's full path once a load has found or made its folder;
// empty until then, and saving is skipped while it is.
extern char frequency_file_path[FREQUENCY_PATH_SIZE];

// Finds or creates the folder, remembers the path, and loads the slots the
// file holds whole and valid; every other slot keeps its value.
void load_stored_frequencies(void);

// Writes slots 1..4 to a temporary file beside the memory file, then puts
// it in the memory file's place, and removes what crashed saves left. On
// any failure the old file stays as it was, only the new file is removed,
// and the kernel is told the store was lost (report_store_not_kept).
void save_stored_frequencies(void);
