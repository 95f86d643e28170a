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
//
// Every system call goes through the kernel's table (system_calls.h), the
// bytes a save writes too: its stream hands them to the table's `write`.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "file_failures.h"
#include "kernel.h"
#include "system_calls.h"
#include "temporary_stream.h"

namespace {

// Opening a name afresh after it changed under the save, at most this often.
const int TEMPORARY_OPEN_ATTEMPTS = 4;

const int NO_WAIT_FLAGS = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The folder that holds `path`.
std::string folder_of(const char *path) {
    std::string folder = path;
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : folder.substr(0, slash);
}

// Flushes the folder entry of a rename in the folder of `path` to the disk,
// so that it survives a power cut. A file system that cannot open or sync a
// folder leaves the rename as it is: done, and as lasting as it makes it.
void sync_folder_of(const char *path) {
    int fd = system_calls.open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | NO_WAIT_FLAGS, 0);
    if (fd < 0) return;
    system_calls.fsync(fd);
    close(fd);
}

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
    return system_calls.lstat(path, &named) == 0 && same_file(named, opened);
}

enum class Hold { held, refused, changed };

// Opens `path` (creating it when `create`), checks the file is a leftover
// or new, and locks it. `fd` is open only when the result is held; a
// refusal says why in `reason`, unless nothing had the name to refuse.
Hold hold_temporary(const char *path, bool create, size_t leftover_bytes, int &fd,
                    std::string &reason) {
    struct stat named {};
    if (system_calls.lstat(path, &named) == 0) {
        reason = not_a_leftover(path, named, leftover_bytes);
        if (!reason.empty()) return Hold::refused;
    } else if (!create) {
        return Hold::refused;
    }
    fd = system_calls.open(path, (create ? O_WRONLY | O_CREAT : O_RDONLY) | O_NOFOLLOW | NO_WAIT_FLAGS, 0666);
    if (fd < 0) {
        if (errno != ENOENT || create) reason = call_failure("cannot create", path, errno);
        return Hold::refused;
    }
    struct stat opened {};
    reason = system_calls.fstat(fd, &opened) != 0 ? call_failure("cannot examine", path, errno)
                                     : not_a_leftover(path, opened, leftover_bytes);
    Hold hold = Hold::held;
    if (!reason.empty())
        hold = Hold::refused;
    else if (system_calls.flock(fd, LOCK_EX | LOCK_NB) != 0) {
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


}  // namespace

FILE *open_file_for_reading(const char *path) {
    int fd = system_calls.open(path, O_RDONLY | NO_WAIT_FLAGS, 0);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (system_calls.fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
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
        FILE *file = nullptr;
        if (system_calls.ftruncate(fd, 0) != 0 || !(file = stream_over_temporary(fd, path))) {
            note_failure(call_failure("cannot write", path, errno));
            close(fd);
        }
        return file;
    }
    note_skipped_name(path + std::string(" keeps changing under the save"));
    return nullptr;
}

bool remove_leftover(const char *path, size_t leftover_bytes) {
    int fd = -1;
    std::string reason;
    if (hold_temporary(path, false, leftover_bytes, fd, reason) != Hold::held) return false;
    bool removed = system_calls.unlink(path) == 0;
    close(fd);
    return removed;
}

bool remove_temporary_file(const char *path) { return system_calls.unlink(path) == 0; }

bool flush_file_to_disk(FILE *file) {
    const TemporaryStream *stream = temporary_stream_of(file);
    const std::string path = stream ? stream->path : "the save's file";
    errno = 0;
    if (ferror(file) || fflush(file) != 0) {
        // The failed write's reason, or an input/output error when a
        // buffered write failed and left errno clear.
        int error = stream && stream->write_error ? stream->write_error : errno ? errno : EIO;
        note_failure(call_failure("cannot write", path, error));
        return false;
    }
    if (system_calls.fsync(stream ? stream->fd : fileno(file)) != 0) {
        note_failure(call_failure("cannot write", path, errno ? errno : EIO));
        return false;
    }
    return true;
}

extern "C" BOOL MoveFileExA(LPCSTR existing, LPCSTR replacement, DWORD flags) {
    struct stat target {};
    if (system_calls.lstat(replacement, &target) == 0 && !S_ISLNK(target.st_mode)) {
        std::string refusal = !(flags & MOVEFILE_REPLACE_EXISTING) ? "it exists"
                              : !S_ISREG(target.st_mode) ? std::string("it is ") + kind_of(target.st_mode)
                              : !(target.st_mode & S_IWUSR) ? "it is read-only"
                                                            : "";
        if (!refusal.empty()) {
            note_failure(std::string("cannot replace ") + replacement + ": " + refusal);
            return 0;
        }
    }
    if (system_calls.rename(existing, replacement) != 0) {
        note_failure(call_failure("cannot replace", replacement, errno));
        return 0;
    }
    if (flags & MOVEFILE_WRITE_THROUGH) sync_folder_of(replacement);
    clear_noted_failure();
    return 1;
}

bool replace_file(const char *existing, const char *replacement) {
    return MoveFileExA(existing, replacement, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
