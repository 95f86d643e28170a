/*
 * Runs a test body in a forked child and carries its failures back over a pipe, and holds the
 * Linux mount and capability calls such a body may use. The child intercepts its own GoogleTest
 * results and writes the failed ones as one report; the parent reads that to its end, collects the
 * exit status, then records each failure as its own. The mount helpers rely on
 * enter_private_mount_namespace having succeeded first in the same child.
 */
#include "tests/child_process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

const int CHILD_DONE = 0;
const int CHILD_CANNOT_MOUNT = 1;
// What lets root read, write and search whatever the permissions say.
const int PERMISSION_OVERRIDES[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

void write_all(int fd, const std::string &text) {
    // One write may take only part of the text, so the loop goes on from the first byte not yet
    // taken.
    size_t at = 0;
    while (at < text.size()) {
        ssize_t written = write(fd, text.data() + at, text.size() - at);
        if (written <= 0) return;
        at += static_cast<size_t>(written);
    }
}

// Returns at end of file, which a pipe gives once every copy of its write end is closed.
std::string read_all(int fd) {
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(got));
    return text;
}

// Waits for `child`; true when it called _exit(expected_status).
bool child_ended_with(pid_t child, int expected_status, int *status_out) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {}
    *status_out = status;
    return WIFEXITED(status) && WEXITSTATUS(status) == expected_status;
}

}  // namespace

void run_in_child(const std::function<void()> &body) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipe_fds[0]);
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
            body();
        }
        std::string report;
        for (int i = 0; i < results.size(); ++i) {
            const ::testing::TestPartResult &result = results.GetTestPartResult(i);
            // Only failures travel back; a success or a skip recorded in the child is dropped.
            if (!result.failed()) continue;
            report += std::string(result.file_name() ? result.file_name() : "?") + ":" +
                      std::to_string(result.line_number()) + ": " + result.message();
            // The null byte ends each failure, since a message may itself span several lines.
            report += '\0';
        }
        write_all(pipe_fds[1], report);
        // _exit skips the exit handlers and static destructors copied from the parent, which must
        // run only there.
        _exit(CHILD_DONE);
    }
    // Without this the parent would hold a write end itself and read_all would never see the end.
    close(pipe_fds[1]);
    // Reading comes before waiting: a report larger than the pipe's buffer would otherwise block
    // the child while the parent waits for it.
    std::string report = read_all(pipe_fds[0]);
    close(pipe_fds[0]);
    int status = 0;
    // A child killed inside the body has sent no report, so its status is the only sign of what
    // happened.
    EXPECT_TRUE(child_ended_with(child, CHILD_DONE, &status))
        << "the child ended with status " << status << " (signal "
        << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
    size_t at = 0;
    while (at < report.size()) {
        size_t end = report.find('\0', at);
        ADD_FAILURE() << "in the child: " << report.substr(at, end - at);
        // For "a\0b\0", `at` goes 0, 2, 4 and stops at the size, 4.
        at = end + 1;
    }
}

bool private_mounts_available() {
    // The probe forks once per process; later calls return the kept answer.
    static const bool available = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavelo-mount-probe-XXXXXX").string();
        char *folder = mkdtemp(pattern.data());
        if (!folder) return false;
        pid_t child = fork();
        if (child == 0)
            _exit(enter_private_mount_namespace() && mount_small_tmpfs(folder, 8) ? CHILD_DONE
                                                                                  : CHILD_CANNOT_MOUNT);
        int status = 0;
        bool mounted = child > 0 && child_ended_with(child, CHILD_DONE, &status);
        // The probe's tmpfs went with the child's namespace, so the folder here is still empty.
        rmdir(folder);
        return mounted;
    }();
    return available;
}

bool enter_private_mount_namespace() {
    // A new namespace can inherit shared propagation; making the whole tree private keeps later
    // mounts from reaching the parent's.
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool mount_small_tmpfs(const char *folder, unsigned size_kb) {
    std::string options = "size=" + std::to_string(size_kb) + "k";
    return mount("tmpfs", folder, "tmpfs", 0, options.c_str()) == 0;
}

bool bind_read_only(const char *path) {
    // A plain bind ignores the read-only flag, so a second call remounts it with that flag.
    return mount(path, path, nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

bool bind_over(const char *source, const char *target) {
    return mount(source, target, nullptr, MS_BIND, nullptr) == 0;
}

bool become_user_bound_by_permissions() {
    if (geteuid() != 0) return true;
    // Out of the bounding set, a program started next does not get them
    // back; out of the other sets, this process has them no more.
    for (int capability : PERMISSION_OVERRIDES)
        if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) return false;
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    // Reads the current sets first, so that capset below changes just the two overrides.
    if (syscall(SYS_capget, &header, sets) != 0) return false;
    for (int capability : PERMISSION_OVERRIDES) {
        // Capabilities are spread over 32-bit words: CAP_DAC_READ_SEARCH, 2, is mask 4 in word 0.
        __u32 bit = 1u << (capability % 32);
        __user_cap_data_struct &set = sets[capability / 32];
        set.effective &= ~bit;
        set.permitted &= ~bit;
        set.inheritable &= ~bit;
    }
    return syscall(SYS_capset, &header, sets) == 0;
}
