// The radio's memory file as the bench shows it: where it is and which
// frequencies its four slots hold. The module writes it on a store; the
// bench reads it, and writes it only where a scenario sets the memories
// before the radio is placed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// FSX Tavelo/StoredFrequencies.bcd in that folder.
std::string memory_file_path(const std::string &profile_folder);

// The file's bytes, at most the first 16; empty when it cannot be read or
// is no regular file (a FIFO, a socket or a device there is not waited on).
std::vector<unsigned char> read_memory_file(const std::string &path);

// The slots the bytes cover completely, channel 1 first: little-endian
// single-precision floats, each a frequency code.
std::vector<float> memory_slots(const std::vector<unsigned char> &bytes);

// The file's bytes for slots holding `codes`, channel 1 first: each code
// as a little-endian single-precision float.
std::vector<unsigned char> memory_file_bytes(const std::vector<uint32_t> &codes);

// Writes the memory file under `profile_folder` with `codes` (its folder
// made if missing), whole or not at all; with no codes, removes the file,
// so the radio keeps its built-in memories. False with the reason.
bool write_memory_file(const std::string &profile_folder, const std::vector<uint32_t> &codes,
                       std::string &error);

// A slot's frequency as the radio shows it, "121.50"; empty for a float
// that is no frequency code.
std::string slot_frequency_text(float slot);

// The frequency code a scenario line names for a slot: true where the slot
// holds a frequency whose code is the slot's value exactly.
bool slot_frequency_code(float slot, uint32_t &code);

// Why the radio keeps no memories under `profile_folder` at all: "the
// profile path is N characters; the radio keeps its memories only under a
// path of at most 216". The limit counts bytes: where a character of the
// path takes more than one (UTF-8), both counts are said, "the profile path
// is 217 bytes (120 characters); … at most 216 bytes". Empty when the path
// is not too long.
std::string profile_path_too_long(const std::string &profile_folder);

// What happens to the memory file under `profile_folder` when it is a
// symbolic link: "the memory file P is a symbolic link to T: the radio
// loads what it leads to, but the first store puts a regular file in the
// link's place and leaves T as it was". Empty when it is no link.
std::string memory_file_link_warning(const std::string &profile_folder);

// Why the radio's stores under `profile_folder` cannot reach the memory
// file: the profile path is too long, its folder (FSX Tavelo, or the
// profile while that is missing) cannot be written, or something that is
// no regular file is at the file's path. Empty when nothing stands in the
// way.
std::string why_stores_cannot_be_kept(const std::string &profile_folder);
// Of those, only a folder the stores may not write for its permissions or
// a read-only file system, as "cannot write DIR: Permission denied";
// empty otherwise.
std::string profile_permission_problem(const std::string &profile_folder);
