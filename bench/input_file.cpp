#include "bench/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const char UTF16_LE_BOM[] = "\xFF\xFE";
const char UTF16_BE_BOM[] = "\xFE\xFF";
// The pairs of bytes looked at for UTF-16 without a byte order mark.
const size_t UTF16_PAIRS_LOOKED_AT = 1024;

// UTF-16 with its byte order mark, or without one: at least half of the
// first pairs of bytes hold a character below U+0100 in the same byte
// order (a zero byte beside one that is not), as text of Latin letters,
// digits and punctuation does in UTF-16 and as no UTF-8 or ANSI text does.
bool is_utf16(const std::string &bytes) {
    if (bytes.compare(0, 2, UTF16_LE_BOM) == 0 || bytes.compare(0, 2, UTF16_BE_BOM) == 0) return true;
    size_t pairs = std::min(bytes.size() / 2, UTF16_PAIRS_LOOKED_AT);
    size_t little = 0, big = 0;
    for (size_t i = 0; i < pairs; ++i) {
        char first = bytes[2 * i], second = bytes[2 * i + 1];
        if (first != 0 && second == 0) ++little;
        if (first == 0 && second != 0) ++big;
    }
    return pairs > 0 && (2 * little >= pairs || 2 * big >= pairs);
}

// Every byte of the file, up to one past `max_bytes`; false with errno set.
bool read_all(int fd, size_t max_bytes, std::string &bytes) {
    char chunk[65536];
    while (bytes.size() <= max_bytes) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        bytes.append(chunk, static_cast<size_t>(got));
    }
    return true;
}

}  // namespace

bool read_input_file(const std::string &path, const std::string &kind, size_t max_bytes,
                     std::string &bytes, std::string &error) {
    bytes.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (fd >= 0 && fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        close(fd);
        error = path + ": is a folder, not a " + kind;
        return false;
    }
    if (fd < 0 || !read_all(fd, max_bytes, bytes)) {
        error = path + ": cannot read the " + kind + ": " + std::strerror(errno);
        if (fd >= 0) close(fd);
        return false;
    }
    close(fd);
    if (bytes.size() > max_bytes) {
        error = path + ": is larger than " + std::to_string(max_bytes >> 20) + " MB, not a " + kind;
        return false;
    }
    if (is_utf16(bytes)) {
        error = path + ": is UTF-16 text; save it as UTF-8";
        return false;
    }
    return true;
}
