// The fuzz profile goes with its process however the process ends: each
// case makes the profile in a child process, as a fuzz target does, ends
// the child the way a libFuzzer run can end, and then finds the temporary
// folder empty again.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/fuzz_host.h"

namespace fs = std::filesystem;

namespace {

const auto REMOVAL_WAIT = std::chrono::seconds(10);

enum class Ending { EXIT, QUICK_EXIT, ABORT, KILL, INTERRUPT_GROUP };

struct EndingCase {
    Ending ending;
    const char *name;
};

// The child: makes its profile with a memory file in it, says so on
// `ready`, and when `go` comes ends as asked (or waits to be ended).
[[noreturn]] void run_child(Ending ending, int ready, int go) {
    setpgid(0, 0);
    const uint8_t memories[16] = {};
    write_memory_file(memories, sizeof memories);
    char byte = 1;
    if (write(ready, &byte, 1) != 1 || read(go, &byte, 1) != 1) _exit(3);
    switch (ending) {
        case Ending::EXIT:
            exit(0);
        case Ending::QUICK_EXIT:
            _Exit(1);
        case Ending::ABORT:
            abort();
        default:
            for (;;) pause();
    }
}

// A child process that has made its profile.
struct Child {
    pid_t pid;
    int go;  // writing a byte here lets it end
};

class ProfileCleanupTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavelo-fuzz-cleanup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        temporary = pattern;
        setenv("TMPDIR", temporary.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TMPDIR");
        std::error_code ignored;
        fs::remove_all(temporary, ignored);
    }

    Child start_child(Ending ending) {
        int ready[2], go[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(go), 0);
        pid_t pid = fork();
        if (pid == 0) run_child(ending, ready[1], go[0]);
        close(ready[1]);
        close(go[0]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the child made its profile";
        close(ready[0]);
        return {pid, go[1]};
    }

    // Ends the child the way asked, and waits for it.
    void end_child(const Child &child, Ending ending) {
        if (ending == Ending::KILL)
            kill(child.pid, SIGKILL);
        else if (ending == Ending::INTERRUPT_GROUP)
            kill(-child.pid, SIGINT);
        else
            EXPECT_EQ(write(child.go, "", 1), 1);
        close(child.go);
        EXPECT_EQ(waitpid(child.pid, nullptr, 0), child.pid);
    }

    size_t entries() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(temporary), fs::directory_iterator()));
    }

    // True once the temporary folder is empty again, within the wait.
    bool emptied() const {
        auto deadline = std::chrono::steady_clock::now() + REMOVAL_WAIT;
        while (entries() != 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    std::string temporary;
};

TEST_F(ProfileCleanupTest, TheProfileGoesHoweverTheProcessEnds) {
    static const EndingCase CASES[] = {
        {Ending::EXIT, "exit, as at the end of -max_total_time or -runs"},
        {Ending::QUICK_EXIT, "_Exit, as libFuzzer after a crash, a timeout or an interrupt"},
        {Ending::ABORT, "abort, a crash nothing catches"},
        {Ending::KILL, "killed, as a -jobs worker or by the OOM killer"},
        {Ending::INTERRUPT_GROUP, "Ctrl-C to the process group"},
    };
    for (const EndingCase &c : CASES) {
        SCOPED_TRACE(c.name);
        Child child = start_child(c.ending);
        EXPECT_EQ(entries(), 1u) << "the child's profile";
        end_child(child, c.ending);
        EXPECT_TRUE(emptied()) << "a profile is left in " << temporary;
    }
}

TEST_F(ProfileCleanupTest, EachOfSeveralProcessesTakesItsOwnProfileAlong) {
    std::vector<Child> children;
    for (int i = 0; i < 3; ++i) children.push_back(start_child(Ending::KILL));
    EXPECT_EQ(entries(), 3u) << "a profile each";
    for (const Child &child : children) end_child(child, Ending::KILL);
    EXPECT_TRUE(emptied()) << "a profile is left in " << temporary;
}

}  // namespace
