// `panelbench serve` run as its own process, as a user runs it: its output
// (stdout and stderr together), Ctrl-C, and its exit code.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The open-file limit a process starts with (ulimit -n: soft, and hard).
struct OpenFileLimit {
    uint64_t soft, hard;
};

// It ends when the test's process does, however that ends: the system
// sends it SIGTERM then, which stops it as Ctrl-C does.
class ServeProcess {
public:
    // Starts `panelbench serve ARGUMENTS` with `environment` added to the
    // test's own, under `open_files` when given.
    explicit ServeProcess(const std::vector<std::string> &arguments,
                          const std::vector<std::string> &environment = {},
                          std::optional<OpenFileLimit> open_files = std::nullopt);
    ~ServeProcess();  // kills it if it still runs
    ServeProcess(const ServeProcess &) = delete;
    ServeProcess &operator=(const ServeProcess &) = delete;

    // Reads the output until it holds `part` or `timeout` passes; true if it does.
    bool wait_for_output(const std::string &part, std::chrono::milliseconds timeout);
    const std::string &output() const { return output_; }
    pid_t pid() const { return pid_; }
    void interrupt();  // Ctrl-C
    void send_signal(int signal_number);
    // The exit code once it has ended within `timeout`; -1 otherwise or
    // when a signal ended it.
    int wait_for_exit(std::chrono::milliseconds timeout);

private:
    bool read_some(std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int output_fd_ = -1;
    std::string output_;
    int exit_code_ = -1;
    bool ended_ = false;
};

// The text after `label` up to the end of its line in `output`; empty if none.
std::string output_line_after(const std::string &output, const std::string &label);
