#include "bench/live/file_watch.h"

#include <sys/inotify.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// What tells a file of the folder written, made, renamed in or out,
// removed, or its mode changed; a folder gone is told by IN_IGNORED.
constexpr uint32_t FOLDER_EVENTS = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                   IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR;

std::string lower_case_name(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

}  // namespace

FileWatch::~FileWatch() { close(); }

bool FileWatch::watch(const std::vector<std::string> &files, std::function<void()> changed,
                      std::string &error) {
    if (!descriptor_.is_open()) {
        int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd < 0) {
            error = std::string("cannot watch files for changes: ") + std::strerror(errno);
            return false;
        }
        descriptor_.assign(fd);
    }
    for (const auto &watched : names_by_folder_) inotify_rm_watch(descriptor_.native_handle(), watched.first);
    names_by_folder_.clear();
    for (const std::string &file : files) {
        std::filesystem::path path(file);
        std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
        // One folder watched once: the kernel gives it the same descriptor.
        int watch = inotify_add_watch(descriptor_.native_handle(), folder.c_str(), FOLDER_EVENTS);
        if (watch < 0) {
            error = "cannot watch " + folder + " for changes: " + std::strerror(errno);
            return false;
        }
        names_by_folder_[watch].push_back(lower_case_name(path.filename().string()));
    }
    changed_ = std::move(changed);
    if (!reading_) read_next();
    return true;
}

void FileWatch::close() {
    changed_ = nullptr;
    settle_.cancel();
    boost::system::error_code ignored;
    descriptor_.close(ignored);
    names_by_folder_.clear();
}

void FileWatch::read_next() {
    reading_ = true;
    descriptor_.async_read_some(boost::asio::buffer(buffer_),
                                [this](const boost::system::error_code &failed, size_t bytes) {
                                    reading_ = false;
                                    if (failed) return;  // closed: nothing more is told
                                    take_events(bytes);
                                    read_next();
                                });
}

// Each event is a header and its name, padded; a lost queue (IN_Q_OVERFLOW)
// may have held any change, and so counts as one.
void FileWatch::take_events(size_t bytes) {
    bool changed = false;
    for (size_t offset = 0; offset + sizeof(inotify_event) <= bytes;) {
        inotify_event event;
        std::memcpy(&event, buffer_.data() + offset, sizeof event);
        const char *name = buffer_.data() + offset + sizeof event;
        offset += sizeof event + event.len;
        if (event.mask & IN_Q_OVERFLOW) changed = true;
        auto names = names_by_folder_.find(event.wd);
        if (names == names_by_folder_.end() || event.len == 0) continue;
        std::string changed_name = lower_case_name(std::string(name, strnlen(name, event.len)));
        if (std::find(names->second.begin(), names->second.end(), changed_name) != names->second.end())
            changed = true;
    }
    if (!changed || !changed_) return;
    settle_.expires_after(FILE_CHANGES_SETTLE);  // a wait already set is cancelled: told once
    settle_.async_wait([this](const boost::system::error_code &cancelled) {
        if (!cancelled && changed_) changed_();
    });
}
