// The names a save of the memory file writes its new file under before it
// replaces the file, for the tests that put faults there; and the reasons
// those tests expect, written with %FOLDER% where the memory folder goes.
#pragma once

#include <string>

inline constexpr char FIRST_TEMPORARY_NAME[] = "StoredFrequencies.n00";
inline constexpr int TEMPORARY_NAMES = 16;  // the names a save tries in turn

// Temporary name number `index` (0 first) in `folder`:
// FOLDER/StoredFrequencies.n07.
std::string temporary_path(const std::string &folder, int index = 0);

// `pattern` with %FOLDER% replaced by `folder`.
std::string with_folder(const std::string &pattern, const std::string &folder);
