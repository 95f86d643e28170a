#include "system_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// open takes its mode only with O_CREAT; the table's entry always has one.
int open_with_mode(const char *path, int flags, mode_t mode) { return open(path, flags, mode); }

constexpr substitute_kernel_system_calls REAL_SYSTEM_CALLS = {
    open_with_mode,  /* open */
    fstat,           /* fstat */
    lstat,           /* lstat */
    flock,           /* flock */
    ftruncate,       /* ftruncate */
    write,           /* write */
    fsync,           /* fsync */
    rename,          /* rename */
    unlink,          /* unlink */
    mkdir,           /* mkdir */
};

}  // namespace

substitute_kernel_system_calls system_calls = REAL_SYSTEM_CALLS;

extern "C" substitute_kernel_system_calls *substitute_kernel_system_calls_in_use(void) {
    return &system_calls;
}

extern "C" const substitute_kernel_system_calls *substitute_kernel_real_system_calls(void) {
    return &REAL_SYSTEM_CALLS;
}
