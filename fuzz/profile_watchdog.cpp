#include "fuzz/profile_watchdog.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>

namespace {

const int HIGHEST_FD_CLOSED = 1023;

// In the watchdog: deaf to the signals that end the process it watches, and
// in a session of its own, out of the terminal's process group.
void leave_the_process_signals() {
    signal(SIGINT, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    setsid();
}

// In the watchdog: on no file of the process but `keep_fd`, and in no
// folder that someone may want to remove.
void let_go_of_the_process_files(int keep_fd) {
    int null_fd = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) dup2(null_fd, fd);
    for (int fd = 3; fd <= HIGHEST_FD_CLOSED; ++fd)
        if (fd != keep_fd) close(fd);
    if (chdir("/") != 0) {}
}

void close_both(const int ends[2]) {
    close(ends[0]);
    close(ends[1]);
}

}  // namespace

void remove_folder(const char *folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

bool remove_folder_when_process_ends(const char *folder) {
    int lifeline[2];  // written by no one: it ends when this process does
    int detached[2];  // the watchdog says it is out of reach of our signals
    if (pipe2(lifeline, O_CLOEXEC) != 0) return false;
    if (pipe2(detached, O_CLOEXEC) != 0) {
        close_both(lifeline);
        return false;
    }
    pid_t watchdog = fork();
    if (watchdog == 0) {
        leave_the_process_signals();
        if (write(detached[1], "", 1) != 1) _exit(1);
        let_go_of_the_process_files(lifeline[0]);
        char byte;
        while (read(lifeline[0], &byte, 1) < 0 && errno == EINTR) {}
        remove_folder(folder);
        _exit(0);
    }
    close(lifeline[0]);
    close(detached[1]);
    char byte;
    bool started = watchdog > 0 && read(detached[0], &byte, 1) == 1;
    close(detached[0]);
    if (!started) close(lifeline[1]);
    return started;
}
