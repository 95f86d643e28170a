// The kernel services the gauges use, on Windows: the real ones.
// The build picks this file or the substitute beside it; both give the same
// names and results.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>
#include <windows.h>

#define KERNEL_PATH_SEPARATOR "\\"

// Creates the file `path` for binary writing, only when nothing has that
// name yet; null when something has, or the file cannot be made.
inline FILE *create_new_file(const char *path) {
    int fd = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd == -1) return 0;
    FILE *file = _fdopen(fd, "wb");
    if (!file) _close(fd);
    return file;
}

// Writes the file's buffered bytes through to the disk; false on failure.
inline bool flush_file_to_disk(FILE *file) {
    return fflush(file) == 0 && _commit(_fileno(file)) == 0;
}
