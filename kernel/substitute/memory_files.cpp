// The substitute kernel's calls for the memory file and a save's temporary
// files. Nothing here waits: every open is non-blocking and refuses what is
// not a regular file, so a FIFO, a socket or a device costs one failed call.
//
// A save's temporary file is held with an exclusive flock for as long as it
// is open. Only a holder cuts, renames or removes a temporary file, and it
// does so only after checking, lock held, that the name still leads to the
// file it holds: a save that opened the name just before another renamed it
// into the memory file's place, or removed it as a leftover, sees the name
// lead elsewhere and opens the name afresh. A crashed save's lock goes with
// its process, and its file becomes a leftover, taken over by the next save
// or removed after one lands.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "file_failures.h"
#include "kernel.h"

namespace {

// Opening a name afresh after it changed under the save, at most this often.
const int TEMPORARY_OPEN_ATTEMPTS = 4;

const int NO_WAIT_FLAGS = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The path of the temporary file open_temporary_file opened last, for the
// reasons a failed flush gives.
int temporary_fd = -1;
std::string temporary_path;

const char *kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

std::string not_regular(const std::string &path, mode_t mode) {
    return path + " is " + kind_of(mode) + ", not a regular file";
}

// Why the regular file `info` describes is no save's leftover; empty when
// it is one: this user's, one name only, at most `leftover_bytes` long.
std::string not_a_leftover(const std::string &path, const struct stat &info,
                           size_t leftover_bytes) {
    if (!S_ISREG(info.st_mode)) return not_regular(path, info.st_mode);
    if (info.st_uid != geteuid()) return path + " belongs to another user";
    if (info.st_nlink != 1) return path + " has other names";
    if (static_cast<unsigned long long>(info.st_size) > leftover_bytes)
        return path + " holds more than a save writes";
    return std::string();
}

bool same_file(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `path` still names the file open on `fd`.
bool name_leads_to(const char *path, const struct stat &opened) {
    struct stat named {};
    return lstat(path, &named) == 0 && same_file(named, opened);
}

enum class Hold { held, refused, changed };

// Opens `path` (creating it when `create`), checks the file is a leftover
// or new, and locks it. `fd` is open only when the result is held; a
// refusal says why in `reason`, unless nothing had the name to refuse.
Hold hold_temporary(const char *path, bool create, size_t leftover_bytes, int &fd,
                    std::string &reason) {
    struct stat named {};
    if (lstat(path, &named) == 0) {
        reason = not_a_leftover(path, named, leftover_bytes);
        if (!reason.empty()) return Hold::refused;
    } else if (!create) {
        return Hold::refused;
    }
    fd = open(path, (create ? O_WRONLY | O_CREAT : O_RDONLY) | O_NOFOLLOW | NO_WAIT_FLAGS, 0666);
    if (fd < 0) {
        if (errno != ENOENT || create) reason = call_failure("cannot create", path, errno);
        return Hold::refused;
    }
    struct stat opened {};
    reason = fstat(fd, &opened) != 0 ? call_failure("cannot examine", path, errno)
                                     : not_a_leftover(path, opened, leftover_bytes);
    Hold hold = Hold::held;
    if (!reason.empty())
        hold = Hold::refused;
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        reason = errno == EWOULDBLOCK ? path + std::string(" is in use by another save")
                                      : call_failure("cannot lock", path, errno);
        hold = Hold::refused;
    } else if (!name_leads_to(path, opened))
        hold = Hold::changed;
    if (hold != Hold::held) {
        close(fd);
        fd = -1;
    }
    return hold;
}

// The system's reason for a failed write: errno, or an input/output error
// when a buffered write failed and left errno clear.
int write_error() { return errno ? errno : EIO; }

}  // namespace

FILE *open_file_for_reading(const char *path) {
    int fd = open(path, O_RDONLY | NO_WAIT_FLAGS);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    FILE *file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

FILE *open_temporary_file(const char *path, size_t leftover_bytes) {
    for (int attempt = 0; attempt < TEMPORARY_OPEN_ATTEMPTS; ++attempt) {
        int fd = -1;
        std::string reason;
        Hold hold = hold_temporary(path, true, leftover_bytes, fd, reason);
        if (hold == Hold::changed) continue;
        if (hold == Hold::refused) {
            note_skipped_name(reason);
            return nullptr;
        }
        if (ftruncate(fd, 0) != 0) {
            note_failure(call_failure("cannot write", path, errno));
            close(fd);
            return nullptr;
        }
        FILE *file = fdopen(fd, "wb");
        if (!file) {
            note_failure(call_failure("cannot write", path, errno));
            close(fd);
            return nullptr;
        }
        temporary_fd = fd;
        temporary_path = path;
        return file;
    }
    note_skipped_name(path + std::string(" keeps changing under the save"));
    return nullptr;
}

bool remove_leftover(const char *path, size_t leftover_bytes) {
    int fd = -1;
    std::string reason;
    if (hold_temporary(path, false, leftover_bytes, fd, reason) != Hold::held) return false;
    bool removed = unlink(path) == 0;
    close(fd);
    return removed;
}

bool flush_file_to_disk(FILE *file) {
    const std::string path = fileno(file) == temporary_fd ? temporary_path : "the save's file";
    if (ferror(file) || fflush(file) != 0 || fsync(fileno(file)) != 0) {
        note_failure(call_failure("cannot write", path, write_error()));
        return false;
    }
    return true;
}

extern "C" BOOL MoveFileExA(LPCSTR existing, LPCSTR replacement, DWORD flags) {
    struct stat target {};
    if (lstat(replacement, &target) == 0 && !S_ISLNK(target.st_mode)) {
        std::string refusal = !(flags & MOVEFILE_REPLACE_EXISTING) ? "it exists"
                              : !S_ISREG(target.st_mode) ? std::string("it is ") + kind_of(target.st_mode)
                              : !(target.st_mode & S_IWUSR) ? "it is read-only"
                                                            : "";
        if (!refusal.empty()) {
            note_failure(std::string("cannot replace ") + replacement + ": " + refusal);
            return 0;
        }
    }
    if (rename(existing, replacement) != 0) {
        note_failure(call_failure("cannot replace", replacement, errno));
        return 0;
    }
    clear_noted_failure();
    return 1;
}

bool replace_file(const char *existing, const char *replacement) {
    return MoveFileExA(existing, replacement, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
