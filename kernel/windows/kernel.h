// The kernel services the gauges use, on Windows: the real ones.
// The build picks this file or the substitute beside it; both give the same
// names and results.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <stdio.h>
#include <windows.h>

#define KERNEL_PATH_SEPARATOR "\\"

// Writes the file's buffered bytes through to the disk; false on failure.
inline bool flush_file_to_disk(FILE *file) {
    return fflush(file) == 0 && _commit(_fileno(file)) == 0;
}
