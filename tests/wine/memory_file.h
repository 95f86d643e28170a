// The radio's memory file as Windows sees it, for the tests to clear and
// inspect: %userprofile%\FSX Tavelo\StoredFrequencies.bcd.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

std::string memory_folder_path();
std::string memory_file_path();

// Removes the file and its folder, so that the next load starts afresh.
void remove_memory_folder();

// The file's bytes; empty when it cannot be read.
std::vector<unsigned char> read_memory_file();
// Any file's bytes; empty when it cannot be read.
std::vector<unsigned char> read_file(const std::string &path);

// The file holding `slots`, four little-endian floats.
std::vector<unsigned char> file_of_slots(const float (&slots)[4]);
// The file a radio that loaded `slots` writes after storing `code` in
// `channel` (1 to 4).
std::vector<unsigned char> file_with_stored(const float (&slots)[4], int channel, uint32_t code);

// Writes the file (the folder must exist); false on failure.
bool write_memory_file(const std::vector<unsigned char> &bytes);

// The names in the folder, "." and ".." left out.
std::vector<std::string> memory_folder_entries();

bool is_folder(const std::string &path);
