/*
 * Writes content to a temporary file in the target's own folder and then renames it over the
 * target, so readers of the path see the old file or the complete new one. Helpers report failure
 * through errno, which the public functions save before any cleanup call and turn into a message.
 * The folder functions make a missing output folder or test whether an existing one can be
 * written.
 */
#include "bench/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const mode_t OUTPUT_FILE_MODE = 0644;
const size_t NAME_BYTES_AT_MOST = NAME_MAX;  // the longest name a folder takes

std::string failure(const std::string &what, const std::string &path, int error_number) {
    return "cannot " + what + " " + path + ": " + std::strerror(error_number);
}

// Writes every byte to a new file; false with errno set on the first
// failure (open, write or close: a full disk may show only at close).
bool write_new_file(const std::string &path, const std::string &content) {
    // O_EXCL refuses a name that already exists, so nothing there is overwritten or followed as a
    // link.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, OUTPUT_FILE_MODE);
    if (fd < 0) return false;
    size_t at = 0;
    while (at < content.size()) {
        // write may take only part of the data, so the loop goes on from `at`; an interrupted call
        // is simply repeated.
        ssize_t written = write(fd, content.data() + at, content.size() - at);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for the message.
            if (written == 0) errno = ENOSPC;
            // close may change errno, and the caller needs the reason of the failed write.
            int saved = errno;
            close(fd);
            errno = saved;
            return false;
        }
        at += static_cast<size_t>(written);
    }
    return close(fd) == 0;
}

// The temporary name beside `path`: its name and ".partial-PID", the name
// cut short where the two together would be longer than a name may be.
std::string temporary_path(const std::string &path) {
    const std::string suffix = ".partial-" + std::to_string(getpid());
    fs::path place(path);
    std::string name = place.filename().string();
    // With a limit of 255 and the suffix ".partial-1234" (13 bytes), a name longer than 242 bytes
    // is cut to 242.
    if (name.size() + suffix.size() > NAME_BYTES_AT_MOST)
        name.resize(NAME_BYTES_AT_MOST - suffix.size());
    // Staying in the same folder keeps the rename within one file system, where it can replace the
    // target in one step.
    return (place.parent_path() / (name + suffix)).string();
}

}  // namespace

bool write_file_atomically(const std::string &path, const std::string &content,
                           std::string &error) {
    std::string temporary = temporary_path(path);
    if (!write_new_file(temporary, content)) {
        int reason = errno;
        unlink(temporary.c_str());
        error = failure("write", path, reason);
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        int reason = errno;
        unlink(temporary.c_str());
        error = failure("write", path, reason);
        return false;
    }
    return true;
}

bool write_file_atomically(const std::string &path, const std::vector<unsigned char> &content,
                           std::string &error) {
    // Built from the iterators, the string keeps zero bytes and the full length.
    return write_file_atomically(path, std::string(content.begin(), content.end()), error);
}

bool make_output_folder(const std::string &folder, bool &created, std::string &error) {
    created = false;
    std::error_code status;
    if (fs::is_directory(folder, status)) return true;
    // Something that is there but is no folder is reported here, with words clearer than the
    // system's reason alone.
    if (fs::exists(folder, status)) {
        error = failure("create the output folder", folder, EEXIST) + " (not a folder)";
        return false;
    }
    std::error_code failed;
    fs::create_directories(folder, failed);
    if (failed) {
        error = "cannot create the output folder " + folder + ": " + failed.message();
        return false;
    }
    created = true;
    return true;
}

std::string created_folder_note(const std::string &folder) {
    return "Created the folder " + folder;
}

std::string folder_write_problem(const std::string &folder, int &reason) {
    // errno means something only after a failure, so success sets 0 explicitly. Callers can sort
    // the failures by `reason`, as a missing folder gives ENOENT and a forbidden one EACCES.
    reason = faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
    return reason ? "cannot write " + folder + ": " + std::strerror(reason) : std::string();
}
