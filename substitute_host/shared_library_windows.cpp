// Shared libraries with LoadLibraryA.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "substitute_host/shared_library.h"

void *open_shared_library(const std::string &path, std::string &reason) {
    HMODULE library = LoadLibraryA(path.c_str());
    // The code is read right after the failed load, before another call can replace it.
    if (!library) reason = "Windows error " + std::to_string(GetLastError());
    return library;
}

void *find_shared_library_export(void *library, const char *name) {
    // GetProcAddress returns a function pointer, which needs reinterpret_cast to become a void
    // pointer.
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void close_shared_library(void *library) { FreeLibrary(static_cast<HMODULE>(library)); }
