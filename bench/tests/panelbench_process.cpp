/*
 * Runs panelbench in a child process and gathers its exit code and everything it prints. The child
 * points its standard streams at two pipes, enters the folder, runs `prepare` and becomes
 * panelbench. The parent drains both pipes before it waits, since a child blocked on a full pipe
 * would never end.
 */
#include "bench/tests/panelbench_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Reserved for a failed start: a panelbench that itself exited with 127 would also be reported as
// -1.
const int CHILD_NOT_STARTED = 127;

// Reads both pipes to their end, whichever the child fills first.
void read_both(int out_fd, int err_fd, std::string &out, std::string &err) {
    struct pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string *texts[2] = {&out, &err};
    int open_fds = 2;
    while (open_fds > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[4096];
            ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                texts[i]->append(chunk, static_cast<size_t>(got));
                continue;
            }
            close(fds[i].fd);
            // poll() skips negative descriptors, so the other pipe can be read on alone.
            fds[i].fd = -1;
            --open_fds;
        }
    }
}

}  // namespace

ProcessResult run_panelbench(const std::vector<std::string> &arguments, const std::string &folder,
                             const std::function<bool()> &prepare) {
    ProcessResult result;
    int out_pipe[2], err_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) return result;
    std::vector<std::string> words = {PANELBENCH_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // The copies made by dup2 lack the close-on-exec flag, so they outlive execv while the
        // pipes' own descriptors close.
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        if (chdir(folder.c_str()) == 0 && (!prepare || prepare())) execv(argv[0], argv.data());
        _exit(CHILD_NOT_STARTED);
    }
    // While the parent holds a write end, read_both never sees the end of that pipe.
    close(out_pipe[1]);
    close(err_pipe[1]);
    read_both(out_pipe[0], err_pipe[0], result.out, result.err);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return result;
    if (WIFEXITED(status) && WEXITSTATUS(status) != CHILD_NOT_STARTED)
        result.exit_code = WEXITSTATUS(status);
    return result;
}
