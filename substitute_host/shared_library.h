// The platform's shared libraries, as the module loader needs them: three
// calls with one contract, implemented with dlopen off Windows and with
// LoadLibraryA on Windows.
#pragma once

#include <string>

// Loads the library at `path`; null, with the platform's reason, on failure.
void *open_shared_library(const std::string &path, std::string &reason);

// The address of the exported symbol `name`, or null.
void *find_shared_library_export(void *library, const char *name);

// Unloads the library; its data starts afresh on the next open.
void close_shared_library(void *library);
