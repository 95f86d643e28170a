// The kernel services the gauges use, off Windows: a substitute library with
// the Windows names and results.
//
// - GetTickCount: milliseconds since start, wrapping at 2^32; a test can set
//   the value it returns.
// - ExpandEnvironmentStringsA: replaces each %name% (any case) by the
//   variable's value; %userprofile% falls back to HOME where USERPROFILE is
//   unset. An unknown name stays as written. Returns the characters needed,
//   terminator included; when that exceeds `size`, the buffer is not written.
// - GetFileAttributesA: INVALID_FILE_ATTRIBUTES when nothing has that name.
// - CreateDirectoryA: nonzero on success; fails when the name exists.
// - MoveFileExA: renames; with MOVEFILE_REPLACE_EXISTING an existing file is
//   replaced, but not a folder nor a read-only file (no write permission bit).
// - create_new_file: creates the file `path` for binary writing, only when
//   nothing has that name yet (O_EXCL, as the Windows build's _O_EXCL); null
//   when something has, or the file cannot be made.
// - flush_file_to_disk: writes a file's buffered bytes through to the disk
//   (as the Windows build does with _commit); false on failure.
// The build picks this file or the Windows one beside it.
#pragma once

#include <stdint.h>
#include <stdio.h>

typedef uint32_t DWORD;
typedef int BOOL;
typedef const char *LPCSTR;
typedef char *LPSTR;
typedef void *LPSECURITY_ATTRIBUTES;

#define INVALID_FILE_ATTRIBUTES ((DWORD)0xFFFFFFFF)
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

#define KERNEL_PATH_SEPARATOR "/"

#if defined(__GNUC__)
#define KERNEL_API __attribute__((visibility("default")))
#else
#define KERNEL_API
#endif

extern "C" {
KERNEL_API DWORD GetTickCount(void);
KERNEL_API DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination,
                                           DWORD size);
KERNEL_API DWORD GetFileAttributesA(LPCSTR path);
KERNEL_API BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);
KERNEL_API BOOL MoveFileExA(LPCSTR existing, LPCSTR replacement, DWORD flags);
}

KERNEL_API FILE *create_new_file(const char *path);
KERNEL_API bool flush_file_to_disk(FILE *file);
