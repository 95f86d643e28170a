// Files watched for changes through the kernel's own notification
// (inotify), read through Asio on the io_context that serves the page, so
// that a change is told on the server's one thread, between update cycles,
// and nothing polls.
//
// Each file is watched through its folder, not by itself: an editor that
// saves by writing a new file and renaming it over the old one (vim, most
// IDEs) leaves a watch on the old file's inode with nothing more to tell,
// while the folder tells the rename. A file that is not there yet is
// watched the same way, so that its making is told too. Changes that come
// close together (a save that truncates, writes and closes; a rename and
// its new file) are told once, SETTLE after the last.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

inline constexpr std::chrono::milliseconds FILE_CHANGES_SETTLE{60};

class FileWatch {
public:
    explicit FileWatch(boost::asio::io_context &context) : descriptor_(context), settle_(context) {}
    ~FileWatch();
    FileWatch(const FileWatch &) = delete;
    FileWatch &operator=(const FileWatch &) = delete;

    // Watches `files` (in place of those watched before), their names
    // matched in any case, as Windows matches them; `changed` runs on the
    // context's thread after one or more of them changed, appeared or went.
    // False with the system's reason when the watch cannot be set up.
    bool watch(const std::vector<std::string> &files, std::function<void()> changed,
               std::string &error);
    // Stops watching: nothing more is told, and the context may run out of work.
    void close();

private:
    void read_next();
    void take_events(size_t bytes);

    boost::asio::posix::stream_descriptor descriptor_;
    boost::asio::steady_timer settle_;
    std::function<void()> changed_;
    std::map<int, std::vector<std::string>> names_by_folder_;  // watch descriptor: lower-case names
    std::vector<char> buffer_ = std::vector<char>(64 * 1024);
    bool reading_ = false;
};
