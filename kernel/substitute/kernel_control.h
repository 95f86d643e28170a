// Controls of the substitute kernel, for the substitute host and tests only:
// the gauge module never calls these.
#pragma once

#include <stdint.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "kernel.h"

extern "C" {
// From now on GetTickCount returns `tick_ms` until set again.
KERNEL_API void substitute_kernel_set_tick(uint32_t tick_ms);
// GetTickCount follows the machine's monotonic clock again (the default).
KERNEL_API void substitute_kernel_use_real_clock(void);

// Told each time the module reports a store that did not reach the memory
// file, with the reason: the failed call and the system's reason, e.g.
// "cannot write /p/FSX Tavelo/StoredFrequencies.n00: No space left on
// device". Called on the thread of the store, inside the module's call.
typedef void (*substitute_kernel_lost_store_listener)(const char *reason, void *context);
// Replaces the listener; null for none (the default).
KERNEL_API void substitute_kernel_listen_for_lost_stores(
    substitute_kernel_lost_store_listener listener, void *context);

// The system calls behind the memory file's calls (open_file_for_reading,
// open_temporary_file, remove_leftover, flush_file_to_disk, MoveFileExA,
// CreateDirectoryA), one entry each: a test replaces an entry to make that
// call fail, or to act between two calls, and puts the real one back.
// `write` carries every byte a save writes into its temporary file;
// `fsync` flushes that file, and after a rename with MOVEFILE_WRITE_THROUGH
// the folder that holds it (opened with `open` and O_DIRECTORY).
struct substitute_kernel_system_calls {
    int (*open)(const char *path, int flags, mode_t mode);
    int (*fstat)(int fd, struct stat *info);
    int (*lstat)(const char *path, struct stat *info);
    int (*flock)(int fd, int operation);
    int (*ftruncate)(int fd, off_t length);
    ssize_t (*write)(int fd, const void *bytes, size_t count);
    int (*fsync)(int fd);
    int (*rename)(const char *from, const char *to);
    int (*unlink)(const char *path);
    int (*mkdir)(const char *path, mode_t mode);
};
// The table the kernel calls through; its entries may be replaced.
KERNEL_API substitute_kernel_system_calls *substitute_kernel_system_calls_in_use(void);
// The real calls, the table's entries until replaced.
KERNEL_API const substitute_kernel_system_calls *substitute_kernel_real_system_calls(void);
}
