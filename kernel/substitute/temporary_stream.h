// The stream a save writes its temporary file through: every byte it
// writes goes to the system call table's `write` (system_calls.h), so that
// a test sees and can fail each one. The stream owns its descriptor and
// closes it when it is closed.
#pragma once

#include <stdio.h>

#include <string>

struct TemporaryStream {
    FILE *file;
    int fd;
    std::string path;
    int write_error;  // errno of the write that failed; 0 while none has
};

// A write-only stream over `fd`, the temporary file at `path`; null, with
// `fd` still open, when none can be made.
FILE *stream_over_temporary(int fd, const char *path);

// The temporary stream `file` is, while it is open; null for any other.
const TemporaryStream *temporary_stream_of(const FILE *file);
