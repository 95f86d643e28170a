// The C runtime's descriptor calls over Windows handles that the Windows
// twin of the memory file's calls uses, for its native build over the file
// system in memory (windows.h beside this file): a stream over a handle
// reads and writes with ReadFile and WriteFile, and _commit is
// FlushFileBuffers, as the runtime does.
#pragma once

#include <stdint.h>
#include <stdio.h>

#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_BINARY 0x8000

int _open_osfhandle(intptr_t handle, int flags);
FILE *_fdopen(int fd, const char *mode);
int _close(int fd);
int _commit(int fd);
int _fileno(FILE *file);
