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
//
// The memory file's calls (file_failures.h keeps the reason when one fails):
// - MoveFileExA: renames; with MOVEFILE_REPLACE_EXISTING an existing file is
//   replaced, but not a folder, a read-only file (no write permission bit)
//   nor anything else that is not a regular file (a FIFO, a socket, a
//   device); a link is replaced itself, never its target. With
//   MOVEFILE_WRITE_THROUGH the folder is flushed to the disk after the
//   rename, so that the new name survives a power cut.
// - open_file_for_reading: opens `path` for binary reading without waiting:
//   null at once for anything but a regular file (a FIFO, a socket, a
//   device, a folder). Links are followed.
// - open_temporary_file: opens the file `path` for a save's new content, cut
//   to zero length, and holds it for this process until it is closed: null
//   when another live save holds it, when something that is not a regular
//   file is there (a folder, a link, a FIFO, a socket, a device: left
//   alone), when a regular file there is not a save's leftover (more than
//   `leftover_bytes` bytes, more than one name, someone else's), or when no
//   file can be made. A leftover of a save that crashed is taken over. Never
//   waits. As long as the file is open, no other save opens, cuts, removes
//   or renames it; its own process renames it (MoveFileExA) or removes it
//   before closing it.
// - remove_leftover: removes the file `path` when it is a save's leftover
//   that no live save holds (as open_temporary_file tells them apart), and
//   nothing else; false when nothing was removed.
// - remove_temporary_file: removes the temporary file `path` that this
//   process's save holds open, as a failed save does; false when it is not
//   removed.
// - replace_file: MoveFileExA with MOVEFILE_REPLACE_EXISTING and
//   MOVEFILE_WRITE_THROUGH, as a save puts its new file in place.
// - flush_file_to_disk: writes a file's buffered bytes through to the disk
//   (as the Windows build does with _commit); false on failure.
// - report_store_not_kept: a store did not reach the memory file. The
//   module says no more; the kernel passes the reason of the file call that
//   failed to whoever listens (kernel_control.h), as the Windows build has
//   no one to tell.
// The build picks this file or the Windows one beside it.
#pragma once

#include <stddef.h>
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

KERNEL_API FILE *open_file_for_reading(const char *path);
KERNEL_API FILE *open_temporary_file(const char *path, size_t leftover_bytes);
KERNEL_API bool remove_leftover(const char *path, size_t leftover_bytes);
KERNEL_API bool remove_temporary_file(const char *path);
KERNEL_API bool replace_file(const char *existing, const char *replacement);
KERNEL_API bool flush_file_to_disk(FILE *file);
KERNEL_API void report_store_not_kept(void);
