/*
 * Forks a child that runs `serve` with its output sent into a pipe, and lets a test read that
 * pipe, signal the child and collect its exit code. read_some is the one place that takes bytes
 * from the pipe, and both waits go through it, so output_ grows during either. ended_ turns true
 * once the child has been reaped; from then on its pid is neither signalled nor waited for.
 */
#include "bench/live/tests/serve_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds EXIT_POLL{10};

}  // namespace

ServeProcess::ServeProcess(const std::vector<std::string> &arguments,
                           const std::vector<std::string> &environment,
                           std::optional<OpenFileLimit> open_files) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return;
    pid_t test = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // SIGTERM when the test's process ends, killed at its time limit
        // too; a test that ended before this took hold is seen at once.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != test) _exit(127);
        // Set in the child, so the test's own limit stays as it is; the limit carries over execv.
        if (open_files) {
            rlimit limit{open_files->soft, open_files->hard};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(127);
        }
        dup2(pipe_fds[1], STDOUT_FILENO);
        dup2(pipe_fds[1], STDERR_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        // putenv keeps the pointer, not a copy; the strings outlive it here because execv follows
        // in the same scope.
        for (const std::string &setting : environment) putenv(const_cast<char *>(setting.c_str()));
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(PANELBENCH_PROGRAM));
        argv.push_back(const_cast<char *>("serve"));
        for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execv(PANELBENCH_PROGRAM, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
        // from the test.
        _exit(127);
    }
    // While the parent held a write end, the pipe would never report end of output.
    close(pipe_fds[1]);
    output_fd_ = pipe_fds[0];
}

ServeProcess::~ServeProcess() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_fd_ >= 0) close(output_fd_);
}

bool ServeProcess::read_some(std::chrono::milliseconds timeout) {
    pollfd watched{output_fd_, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char chunk[4096];
    ssize_t count = read(output_fd_, chunk, sizeof chunk);
    if (count <= 0) return false;
    output_.append(chunk, static_cast<size_t>(count));
    return true;
}

bool ServeProcess::wait_for_output(const std::string &part, std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (output_.find(part) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // End of output also makes read_some false, so a child that ended early does not use up
        // the timeout.
        if (left.count() <= 0 || !read_some(left)) break;
    }
    return output_.find(part) != std::string::npos;
}

void ServeProcess::interrupt() { send_signal(SIGINT); }

void ServeProcess::send_signal(int signal_number) {
    if (pid_ > 0 && !ended_) kill(pid_, signal_number);
}

int ServeProcess::wait_for_exit(std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    while (!ended_ && Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        } else {
            // Reading between the checks keeps the pipe from filling up, which would block the
            // child in a write before it could exit.
            read_some(EXIT_POLL);
        }
    }
    while (read_some(std::chrono::milliseconds(0))) {
    }
    return ended_ ? exit_code_ : -1;
}

std::string output_line_after(const std::string &output, const std::string &label) {
    size_t start = output.find(label);
    if (start == std::string::npos) return "";
    start += label.size();
    // With label "port " in "port 80\n", start is 5 and the newline is at 7, giving "80". Without
    // a newline the count is huge and substr stops at the end.
    return output.substr(start, output.find('\n', start) - start);
}
