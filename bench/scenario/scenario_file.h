// Reads a scenario file's text, refusing what is not a scenario file: a
// folder, a file that cannot be read (with the system's reason), a binary
// file, UTF-16 text, text that is not UTF-8, or one over MAX_SCENARIO_BYTES.
// A UTF-8 byte order mark at the start, as Windows Notepad writes it, is
// dropped. Every message starts with the path, "PATH: " or "PATH:LINE: ".
#pragma once

#include <stddef.h>

#include <string>

inline constexpr size_t MAX_SCENARIO_BYTES = 16u << 20;

bool read_scenario_text(const std::string &path, std::string &text, std::string &error);

// The first byte of `text` that is not a tab, a line end or a printable
// character, or npos. Scenario text is made of those only.
size_t first_control_byte(const std::string &text);
// The first byte where `text` stops being well-formed UTF-8, or npos.
size_t first_invalid_utf8(const std::string &text);
