#include "temporary_stream.h"

#include <errno.h>
#include <unistd.h>

#include "system_calls.h"

namespace {

// The stream made last, while it is open: a save has one at a time.
TemporaryStream *open_stream = nullptr;

// Writes all `size` bytes through the table's write, or stops at the
// first failure; the count written (short on failure, which the stream
// then marks as an error).
ssize_t write_to_temporary(void *cookie, const char *bytes, size_t size) {
    TemporaryStream *stream = static_cast<TemporaryStream *>(cookie);
    size_t done = 0;
    while (done < size) {
        ssize_t written = system_calls.write(stream->fd, bytes + done, size - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            stream->write_error = written < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(written);
    }
    return static_cast<ssize_t>(done);
}

int close_temporary(void *cookie) {
    TemporaryStream *stream = static_cast<TemporaryStream *>(cookie);
    if (open_stream == stream) open_stream = nullptr;
    int closed = close(stream->fd);
    delete stream;
    return closed;
}

}  // namespace

FILE *stream_over_temporary(int fd, const char *path) {
    cookie_io_functions_t functions{};
    functions.write = write_to_temporary;
    functions.close = close_temporary;
    TemporaryStream *stream = new TemporaryStream{nullptr, fd, path, 0};
    stream->file = fopencookie(stream, "wb", functions);
    if (!stream->file) {
        delete stream;
        return nullptr;
    }
    open_stream = stream;
    return stream->file;
}

const TemporaryStream *temporary_stream_of(const FILE *file) {
    return open_stream && open_stream->file == file ? open_stream : nullptr;
}
