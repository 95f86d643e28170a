// The substitute kernel: POSIX implementations of the Windows kernel calls
// the gauges use, with the results the Windows calls give.
#include "kernel_control.h"

#include "file_failures.h"
#include "system_calls.h"

#include <ctype.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <string>

extern char **environ;

namespace {

bool tick_is_set = false;
uint32_t set_tick_ms = 0;

uint32_t monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u +
                  static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // The sum is made in 64 bits and the cast keeps the low 32: 4294967295 ms is returned as it
    // is, and one millisecond later the result is 0.
    return static_cast<uint32_t>(ms);
}

std::string lower(std::string text) {
    // tolower is defined only for EOF and unsigned char values, so a byte above 127 in a signed
    // char has to be cast first.
    for (char &c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of the variable `name` (any case), or null when unset.
const char *environment_value(const std::string &name) {
    if (const char *value = getenv(name.c_str())) return value;
    std::string wanted = lower(name);
    for (char **entry = environ; *entry; ++entry) {
        const char *equals = strchr(*entry, '=');
        if (!equals) continue;
        if (lower(std::string(*entry, static_cast<size_t>(equals - *entry))) == wanted) return equals + 1;
    }
    // Reached only when no entry matched in any case. A USERPROFILE that is set but empty has
    // already returned its empty value, so HOME does not replace it.
    if (wanted == "userprofile") return getenv("HOME");
    return nullptr;
}

std::string expand(const char *source) {
    std::string out;
    const char *p = source;
    while (*p) {
        const char *close = *p == '%' ? strchr(p + 1, '%') : nullptr;
        if (close && close > p + 1) {
            std::string name(p + 1, close);
            if (const char *value = environment_value(name)) {
                out += value;
                p = close + 1;
                continue;
            }
        }
        // Copies one character only, so the closing % of an unknown name can still open the next
        // one: with nope unset and HOME=/h, "%nope%HOME%" becomes "%nope/h". An empty name, "%%",
        // is copied the same way.
        out += *p++;
    }
    return out;
}

}  // namespace

extern "C" {

DWORD GetTickCount(void) {
    return tick_is_set ? set_tick_ms : monotonic_ms();
}

void substitute_kernel_set_tick(uint32_t tick_ms) {
    tick_is_set = true;
    set_tick_ms = tick_ms;
}

void substitute_kernel_use_real_clock(void) { tick_is_set = false; }

// The module's set-up begins with this call: what an earlier set-up noted
// no longer stands.
DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination, DWORD size) {
    clear_set_up_failure();
    std::string expanded = expand(source);
    DWORD needed = static_cast<DWORD>(expanded.size() + 1);
    // `needed` counts the terminator: "/h/x" needs 5, so a size of 5 is filled and a size of 4
    // leaves the buffer untouched, with 5 returned either way.
    if (destination && needed <= size)
        memcpy(destination, expanded.c_str(), needed);
    return needed;
}

DWORD GetFileAttributesA(LPCSTR path) {
    struct stat info {};
    if (stat(path, &info) != 0) {
        note_set_up_failure(call_failure("cannot find", path, errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    clear_set_up_failure();
    DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (!(info.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    // NORMAL stands alone, for a file with no other attribute: a writable file gives 0x80, a
    // read-only folder 0x11.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
    if (system_calls.mkdir(path, 0777) != 0) {
        note_set_up_failure(call_failure("cannot create the folder", path, errno));
        return 0;
    }
    clear_set_up_failure();
    return 1;
}

}  // extern "C"
