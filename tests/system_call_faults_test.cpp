// Saves whose system calls fail or race, made to order through the
// substitute kernel's table of system calls: an fsync that fails, a disk
// that fills at a chosen byte, a rename that fails, a temporary name
// removed or replaced between its open and its lock, and two faults in a
// row. After each store the old file is whole or the new one is, nothing
// is left beside it, and a lost store is told with its own reason. What a
// table cannot show (a read-only mount, another user's file, a real kill)
// the disk-fault and crash tests show with the real thing.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kernel_control.h"
#include "tests/module_fixture.h"
#include "tests/save_names.h"

namespace fs = std::filesystem;

namespace {

const uint32_t STORED_CODE = 0x3000;
const int STORED_CHANNEL = 2;
// What a file that takes the temporary name's place holds: as short as a
// save's leftover.
const std::vector<unsigned char> REPLACEMENT_BYTES{'k', 'e', 'e', 'p'};

const std::vector<unsigned char> OLD_BYTES =
    file_bytes_of_slots({float(0x1805), float(0x1810), float(0x1815), float(0x1820)});
const std::vector<unsigned char> NEW_BYTES =
    file_bytes_of_slots({float(0x1805), float(STORED_CODE), float(0x1815), float(0x1820)});

const substitute_kernel_system_calls &real() { return *substitute_kernel_real_system_calls(); }
substitute_kernel_system_calls &in_use() { return *substitute_kernel_system_calls_in_use(); }

// What the replaced calls act on; set by the test before it stores.
struct FaultState {
    size_t bytes_allowed = 0;  // a write past this many bytes finds no space
    size_t bytes_written = 0;
    std::string temporary_path;  // the name changed under a save
    std::string replacement_path;
    bool changed = false;
    std::vector<std::string> calls;  // the log of the logging calls
};
FaultState state;

int fsync_fails(int) {
    errno = EIO;
    return -1;
}

ssize_t write_until_full(int fd, const void *bytes, size_t count) {
    if (state.bytes_written >= state.bytes_allowed) {
        errno = ENOSPC;
        return -1;
    }
    size_t room = std::min(count, state.bytes_allowed - state.bytes_written);
    ssize_t written = real().write(fd, bytes, room);
    if (written > 0) state.bytes_written += static_cast<size_t>(written);
    return written;
}

int rename_fails(const char *, const char *) {
    errno = EIO;
    return -1;
}

// The first lock finds its name gone: removed just before it.
int flock_after_removal(int fd, int operation) {
    if (!state.changed) {
        state.changed = true;
        real().unlink(state.temporary_path.c_str());
    }
    return real().flock(fd, operation);
}

// The first lock finds its name leading to another file, renamed over it
// just before.
int flock_after_replacement(int fd, int operation) {
    if (!state.changed) {
        state.changed = true;
        FILE *file = std::fopen(state.replacement_path.c_str(), "wb");
        if (file) {
            std::fwrite(REPLACEMENT_BYTES.data(), REPLACEMENT_BYTES.size(), 1, file);
            std::fclose(file);
        }
        real().rename(state.replacement_path.c_str(), state.temporary_path.c_str());
    }
    return real().flock(fd, operation);
}

int logged_fsync(int fd) {
    struct stat info {};
    real().fstat(fd, &info);
    state.calls.push_back(S_ISDIR(info.st_mode) ? "fsync folder" : "fsync file");
    return real().fsync(fd);
}

int logged_rename(const char *from, const char *to) {
    state.calls.push_back("rename");
    return real().rename(from, to);
}

class SystemCallFaultTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        state = FaultState{};
        state.temporary_path = temporary_path(memory_folder());
        state.replacement_path = profile + "/replacement";
        write_memory_file(OLD_BYTES);
        radio = &place_radio();
        turn_power(*radio, 1);
    }
    // The names in the memory folder other than the memory file.
    std::vector<std::string> left_beside_the_file() const {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(memory_folder()))
            if (entry.path().filename() != "StoredFrequencies.bcd")
                names.push_back(entry.path().filename().string());
        return names;
    }

    // The radio recalls the stored frequency, whatever the file got.
    void expect_the_store_kept_in_memory() {
        select(*radio, 1);
        select(*radio, STORED_CHANNEL);
        EXPECT_EQ(host.com_radio().code(), STORED_CODE);
    }

    GaugeInstance *radio = nullptr;
};

struct CallFault {
    std::function<void()> install;
    // What the reason the kernel gives for the lost store says, the folder
    // written %FOLDER%; null when the store lands.
    const char *lost_because;
    const char *name;
};

std::function<void()> no_space_after(size_t bytes) {
    return [bytes] {
        state.bytes_allowed = bytes;
        in_use().write = write_until_full;
    };
}

const char NO_SPACE[] = "cannot write %FOLDER%/StoredFrequencies.n00: No space left on device";

TEST_F(SystemCallFaultTest, AFailingCallLosesTheStoreWithItsReasonAndKeepsTheOldFileWhole) {
    const CallFault FAULTS[] = {
        {[] { in_use().fsync = fsync_fails; },
         "cannot write %FOLDER%/StoredFrequencies.n00: Input/output error", "fsync fails with EIO"},
        {no_space_after(0), NO_SPACE, "no space at byte 0"},
        {no_space_after(7), NO_SPACE, "no space at byte 7"},
        {no_space_after(15), NO_SPACE, "no space at byte 15"},
        {[] { in_use().rename = rename_fails; },
         "cannot replace %FOLDER%/StoredFrequencies.bcd: Input/output error", "rename fails"},
        {[] { in_use().flock = flock_after_removal; }, nullptr,
         "the temporary name removed between its open and its lock"},
        {[] { in_use().flock = flock_after_replacement; }, nullptr,
         "the temporary name replaced between its open and its lock"},
    };
    for (const CallFault &fault : FAULTS) {
        SCOPED_TRACE(fault.name);
        write_memory_file(OLD_BYTES);
        state.changed = false;
        state.bytes_written = 0;
        fault.install();
        LostStores lost;
        store(*radio, STORED_CHANNEL, STORED_CODE);
        in_use() = real();
        EXPECT_EQ(last_event(KEY_COM_RADIO_SET)->value, STORED_CODE) << "the store tunes";
        if (fault.lost_because) {
            EXPECT_EQ(read_memory_file(), OLD_BYTES) << "the old file is whole";
            ASSERT_EQ(lost.reasons().size(), 1u) << "the kernel is told the store was lost";
            EXPECT_EQ(lost.reasons()[0], with_folder(fault.lost_because, memory_folder()));
        } else {
            EXPECT_EQ(read_memory_file(), NEW_BYTES) << "the save opened the name afresh and landed";
            EXPECT_TRUE(lost.reasons().empty()) << lost.reasons()[0];
            EXPECT_TRUE(state.changed) << "the name changed under the save";
        }
        EXPECT_EQ(left_beside_the_file(), std::vector<std::string>{});
        expect_the_store_kept_in_memory();
    }
}

// The new content reaches the disk before the rename, and the folder, so
// the rename itself, after it: a power cut then keeps the new file.
TEST_F(SystemCallFaultTest, TheFileIsFlushedBeforeTheRenameAndTheFolderAfterIt) {
    in_use().fsync = logged_fsync;
    in_use().rename = logged_rename;
    store(*radio, STORED_CHANNEL, STORED_CODE);
    EXPECT_EQ(state.calls, (std::vector<std::string>{"fsync file", "rename", "fsync folder"}));
    EXPECT_EQ(read_memory_file(), NEW_BYTES);
}

// Faults brought about and taken away again around one store each.
struct SuccessiveFault {
    std::function<void(const std::string &folder)> apply;
    std::function<void(const std::string &folder)> undo;
    const char *lost_because;
    const char *name;
};

// A reason once outlived its fault: written only while none was noted, and
// cleared only by a landed save, a full disk's stood for a later store lost
// to folders at every temporary name.
TEST_F(SystemCallFaultTest, EachOfTwoLostStoresInARowIsToldItsOwnReason) {
    const auto restore_calls = [](const std::string &) { in_use() = real(); };
    const SuccessiveFault FAULTS[] = {
        {[](const std::string &) { no_space_after(7)(); }, restore_calls, NO_SPACE, "no space"},
        {[](const std::string &) { in_use().fsync = fsync_fails; }, restore_calls,
         "cannot write %FOLDER%/StoredFrequencies.n00: Input/output error", "fsync fails"},
        {[](const std::string &) { in_use().rename = rename_fails; }, restore_calls,
         "cannot replace %FOLDER%/StoredFrequencies.bcd: Input/output error", "rename fails"},
        {[](const std::string &folder) {
             for (int index = 0; index < TEMPORARY_NAMES; ++index)
                 fs::create_directory(temporary_path(folder, index));
         },
         [](const std::string &folder) {
             for (int index = 0; index < TEMPORARY_NAMES; ++index)
                 fs::remove(temporary_path(folder, index));
         },
         "%FOLDER%/StoredFrequencies.n00 is a folder, not a regular file", "folders at every temporary name"},
        {[](const std::string &folder) { chmod((folder + "/StoredFrequencies.bcd").c_str(), 0444); },
         [](const std::string &folder) { chmod((folder + "/StoredFrequencies.bcd").c_str(), 0644); },
         "cannot replace %FOLDER%/StoredFrequencies.bcd: it is read-only", "read-only memory file"},
    };
    for (const SuccessiveFault &first : FAULTS) {
        for (const SuccessiveFault &second : FAULTS) {
            if (&first == &second) continue;
            SCOPED_TRACE(std::string(first.name) + ", then " + second.name);
            LostStores lost;
            for (const SuccessiveFault *fault : {&first, &second}) {
                state.bytes_written = 0;
                fault->apply(memory_folder());
                store(*radio, STORED_CHANNEL, STORED_CODE);
                fault->undo(memory_folder());
            }
            EXPECT_EQ(lost.reasons(), (std::vector<std::string>{with_folder(first.lost_because, memory_folder()),
                                                                 with_folder(second.lost_because, memory_folder())}));
            EXPECT_EQ(read_memory_file(), OLD_BYTES);
        }
    }
}

}  // namespace
