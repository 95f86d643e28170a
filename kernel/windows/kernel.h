// The kernel services the gauges use, on Windows: the real ones, and the
// memory file's calls built on them. The build picks this file or the
// substitute beside it; both give the same names and results (see the
// substitute's kernel.h for each call), except that a lost store is told to
// no one here: the simulator has no place to show it.
//
// A save's temporary file is held by its open handle: it shares reading and
// deleting but not writing, so no other save opens it until it is closed,
// and its own process renames or deletes it through the handle's sharing
// before closing it. A crashed save's handle goes with its process, and its
// file becomes a leftover that the next save opens again.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>
#include <windows.h>

#define KERNEL_PATH_SEPARATOR "\\"

// A stream over `handle`, which it then owns; null, the handle closed, when
// none can be made.
inline FILE *stream_on_handle(HANDLE handle, int flags, const char *mode) {
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd == -1) {
        CloseHandle(handle);
        return 0;
    }
    FILE *file = _fdopen(fd, mode);
    if (!file) _close(fd);
    return file;
}

// True when `handle` is open on a regular file on a disk: no folder, link
// (reparse point) or device.
inline bool is_regular_file(HANDLE handle, BY_HANDLE_FILE_INFORMATION &info) {
    const DWORD not_regular =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
           !(info.dwFileAttributes & not_regular);
}

// True when `handle` is open on a save's leftover, or a file just made: a
// regular file with one name, at most `leftover_bytes` long.
inline bool is_leftover(HANDLE handle, size_t leftover_bytes) {
    BY_HANDLE_FILE_INFORMATION info;
    return is_regular_file(handle, info) && info.nNumberOfLinks == 1 &&
           info.nFileSizeHigh == 0 && info.nFileSizeLow <= leftover_bytes;
}

// Opens the temporary name `path` as a save holds it, not following a link;
// `disposition` says whether to make it.
inline HANDLE hold_temporary(const char *path, DWORD disposition) {
    return CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, 0, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, 0);
}

inline FILE *open_file_for_reading(const char *path) {
    HANDLE handle = CreateFileA(path, GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info;
    if (!is_regular_file(handle, info)) {
        CloseHandle(handle);
        return 0;
    }
    return stream_on_handle(handle, _O_RDONLY, "rb");
}

inline FILE *open_temporary_file(const char *path, size_t leftover_bytes) {
    HANDLE handle = hold_temporary(path, OPEN_ALWAYS);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    if (!is_leftover(handle, leftover_bytes) ||
        SetFilePointer(handle, 0, 0, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !SetEndOfFile(handle)) {
        CloseHandle(handle);
        return 0;
    }
    return stream_on_handle(handle, _O_WRONLY, "wb");
}

inline bool remove_leftover(const char *path, size_t leftover_bytes) {
    HANDLE handle = hold_temporary(path, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool removed = is_leftover(handle, leftover_bytes) && DeleteFileA(path);
    CloseHandle(handle);
    return removed;
}

// The save's own file, open in this process, sharing deleting: gone once
// it is closed.
inline bool remove_temporary_file(const char *path) { return DeleteFileA(path) != 0; }

// A rename over a file that is open elsewhere (another radio checking or
// loading it, a reader) is refused with ERROR_ACCESS_DENIED, however the
// file is shared, and nothing stops others from opening the memory file: the
// replace tries again this often, waiting REPLACE_WAIT_STEP_MS longer each
// time, 225 ms in all at most. A reader that is descheduled while it has the
// file open keeps the rename refused for as long; on a busy machine that is
// up to some 200 ms. The bound stays this short because a store runs in the
// gauge's mouse callback, which the simulator waits on.
const int REPLACE_ATTEMPTS = 10;
const DWORD REPLACE_WAIT_STEP_MS = 5;

// MoveFileExA with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH,
// again while the refusal can be someone's open handle: not over a
// read-only file, which stays refused.
inline bool move_into_place(const char *existing, const char *replacement) {
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExA(existing, replacement, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        DWORD attributes = GetLastError() == ERROR_ACCESS_DENIED ? GetFileAttributesA(replacement)
                                                                 : INVALID_FILE_ATTRIBUTES;
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) ||
            attempt == REPLACE_ATTEMPTS)
            return false;
        Sleep(REPLACE_WAIT_STEP_MS * static_cast<DWORD>(attempt));
    }
}

// Puts `existing` in the place of `replacement`, but only over a regular
// file or nothing: a folder, a link or what Wine shows of a FIFO, socket or
// device stays.
inline bool replace_file(const char *existing, const char *replacement) {
    HANDLE target = CreateFileA(replacement, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                0, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, 0);
    if (target != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info;
        bool regular = is_regular_file(target, info);
        CloseHandle(target);
        if (!regular) return false;
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return false;
    }
    return move_into_place(existing, replacement);
}

inline bool flush_file_to_disk(FILE *file) {
    return !ferror(file) && fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

inline void report_store_not_kept(void) {}
