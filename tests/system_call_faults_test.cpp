// Saves whose system calls fail or race, made to order through the
// substitute kernel's table of system calls: an fsync that fails, a disk
// that fills at a chosen byte, a rename that fails, a temporary name
// removed or replaced between its open and its lock, and two faults in a
// row; and for each entry of the table, a case that tells it from a call
// made straight to the system. After each store the old file is whole or the new one is, nothing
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
    std::string renamed_from;        // what the last logged rename moved
    std::string memory_file_path;
    std::string temporary_prefix;  // every temporary name begins so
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
        write_file_bytes(state.replacement_path, REPLACEMENT_BYTES);
        real().rename(state.replacement_path.c_str(), state.temporary_path.c_str());
    }
    return real().flock(fd, operation);
}

// The path a descriptor is open on, as the system tells it.
std::string path_of_descriptor(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::error_code failed;
    fs::path path = fs::read_symlink(link, failed);
    return failed ? std::string() : path.string();
}

// The descriptors the table's `open` gave, each with what it was opened on.
struct TableOpen {
    int fd;
    std::string path;
    int flags;
};
std::vector<TableOpen> table_opens;

int logged_open(const char *path, int flags, mode_t mode) {
    int fd = real().open(path, flags, mode);
    if (fd >= 0) table_opens.push_back({fd, path, flags});
    return fd;
}

// An fsync, named by how the table opened its descriptor: a folder opened
// through the table's own `open` with O_DIRECTORY, or the file. A
// descriptor the table never gave is named so.
int logged_fsync(int fd) {
    std::string name = "fsync of a descriptor not opened through the table";
    for (auto opened = table_opens.rbegin(); opened != table_opens.rend(); ++opened) {
        if (opened->fd != fd) continue;
        name = opened->flags & O_DIRECTORY ? "fsync folder " + opened->path : "fsync file " + opened->path;
        break;
    }
    state.calls.push_back(name);
    return real().fsync(fd);
}

int logged_rename(const char *from, const char *to) {
    state.calls.push_back("rename");
    state.renamed_from = from;
    return real().rename(from, to);
}

int unlink_fails(const char *) {
    errno = EIO;
    return -1;
}

int ftruncate_fails(int, off_t) {
    errno = EIO;
    return -1;
}

int mkdir_refused(const char *, mode_t) {
    errno = EACCES;
    return -1;
}

// The first temporary name shows as a FIFO, whatever is there.
int lstat_first_name_a_fifo(const char *path, struct stat *info) {
    if (path != state.temporary_path) return real().lstat(path, info);
    *info = {};
    info->st_mode = S_IFIFO | 0644;
    return 0;
}

// The first temporary name leads to some other file each time it is looked
// at: a regular file of this user, like a leftover, but not the one opened.
int lstat_first_name_elsewhere(const char *path, struct stat *info) {
    int looked = real().lstat(path, info);
    if (looked == 0 && path == state.temporary_path) ++info->st_ino;
    return looked;
}

// The memory file shows as read-only.
int lstat_memory_file_read_only(const char *path, struct stat *info) {
    int looked = real().lstat(path, info);
    if (looked == 0 && path == state.memory_file_path) info->st_mode = S_IFREG | 0444;
    return looked;
}

// Examining any temporary file the save opened fails.
int fstat_of_temporary_fails(int fd, struct stat *info) {
    if (path_of_descriptor(fd).rfind(state.temporary_prefix, 0) == 0) {
        errno = EIO;
        return -1;
    }
    return real().fstat(fd, info);
}

// The memory file, once opened, shows as a FIFO.
int fstat_memory_file_a_fifo(int fd, struct stat *info) {
    int examined = real().fstat(fd, info);
    if (examined == 0 && path_of_descriptor(fd) == state.memory_file_path) info->st_mode = S_IFIFO | 0644;
    return examined;
}

class SystemCallFaultTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        state = FaultState{};
        state.temporary_path = temporary_path(memory_folder());
        state.replacement_path = profile + "/replacement";
        state.memory_file_path = memory_file();
        state.temporary_prefix = memory_folder() + "/StoredFrequencies.n";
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
// The folder is opened through the table too, with O_DIRECTORY: an open
// made straight to the system shows as a descriptor the table never gave.
TEST_F(SystemCallFaultTest, TheFileIsFlushedBeforeTheRenameAndTheFolderAfterIt) {
    table_opens.clear();
    in_use().open = logged_open;
    in_use().fsync = logged_fsync;
    in_use().rename = logged_rename;
    store(*radio, STORED_CHANNEL, STORED_CODE);
    EXPECT_EQ(state.calls, (std::vector<std::string>{"fsync file " + temporary_path(memory_folder()), "rename",
                                                     "fsync folder " + memory_folder()}));
    EXPECT_EQ(read_memory_file(), NEW_BYTES);
}

// One case for each entry of the table that no other case replaces: the
// kernel calls the entry, not the system straight, or the outcome would be
// the system's own.
struct TableEntryCase {
    const char *name;
    std::function<void()> install;
    // Done once the entry is replaced, before the store: a set-up to run
    // under the fault, say.
    std::function<void()> arrange;
    // What the lost store's reason says, the folder written %FOLDER%; null
    // when the store lands.
    const char *lost_because;
    // What shows that the replaced entry was called; run with the real
    // calls back.
    std::function<void()> outcome;
};

TEST_F(SystemCallFaultTest, EveryEntryOfTheTableIsTheCallTheKernelMakes) {
    const std::string leftover = temporary_path(memory_folder(), 3);
    const std::vector<unsigned char> leftover_bytes{1, 2, 3, 4, 5, 6, 7, 8};
    const auto set_up_again = [this] {
        reload_module();
        radio = &place_radio();
        power_anchor_y = -1;
        turn_power(*radio, 1);
    };
    const auto renamed_from = [this](int index) {
        return [this, index] { EXPECT_EQ(state.renamed_from, temporary_path(memory_folder(), index)); };
    };
    const auto nothing_more = [] {};
    // The empty files the save made at the names it gave up.
    const auto remove_temporary_files = [this] {
        for (int index = 0; index < TEMPORARY_NAMES; ++index)
            std::remove(temporary_path(memory_folder(), index).c_str());
    };
    const TableEntryCase CASES[] = {
        {"unlink fails: a leftover stays after a store that lands",
         [] { in_use().unlink = unlink_fails; },
         [&] { ASSERT_TRUE(write_file_bytes(leftover, leftover_bytes)); },
         nullptr,
         [&] {
             EXPECT_EQ(file_bytes(leftover), leftover_bytes) << "the leftover is where it was";
             std::remove(leftover.c_str());
         }},
        // A name that cannot be cut is given up for the next, each noted
        // over the last, so the last name's reason stands.
        {"unlink fails after a failed rename: the save's own file stays",
         [] {
             in_use().rename = rename_fails;
             in_use().unlink = unlink_fails;
         },
         nothing_more, "cannot replace %FOLDER%/StoredFrequencies.bcd: Input/output error",
         [&] {
             EXPECT_EQ(file_bytes(temporary_path(memory_folder())), NEW_BYTES) << "a leftover the next save takes over";
             std::remove(temporary_path(memory_folder()).c_str());
         }},
        {"ftruncate fails at every temporary name", [] { in_use().ftruncate = ftruncate_fails; }, nothing_more,
         "cannot write %FOLDER%/StoredFrequencies.n15: Input/output error", remove_temporary_files},
        {"lstat shows the first temporary name as a FIFO: the save takes the next",
         [] { in_use().lstat = lstat_first_name_a_fifo; }, nothing_more, nullptr,
         [&, check = renamed_from(1)] {
             check();
             EXPECT_FALSE(fs::exists(temporary_path(memory_folder()))) << "what is no regular file is not opened";
         }},
        {"lstat shows the first temporary name leading elsewhere after its lock: the save takes the next",
         [] { in_use().lstat = lstat_first_name_elsewhere; }, nothing_more, nullptr,
         [&, check = renamed_from(1)] {
             check();
             std::remove(temporary_path(memory_folder()).c_str());
         }},
        {"lstat shows the memory file read-only", [] { in_use().lstat = lstat_memory_file_read_only; },
         nothing_more, "cannot replace %FOLDER%/StoredFrequencies.bcd: it is read-only", nothing_more},
        {"fstat of every temporary file fails", [] { in_use().fstat = fstat_of_temporary_fails; }, nothing_more,
         "cannot examine %FOLDER%/StoredFrequencies.n00: Input/output error", remove_temporary_files},
        {"fstat shows the memory file as a FIFO at set-up: the radio loads nothing",
         [] { in_use().fstat = fstat_memory_file_a_fifo; }, set_up_again, nullptr,
         [this] {
             select(*radio, 1);
             EXPECT_EQ(host.com_radio().code(), 0x2100u) << "channel 1 as the radio comes, not the file's";
         }},
        {"mkdir is refused at set-up, the memory folder missing",
         [] { in_use().mkdir = mkdir_refused; },
         [&] {
             fs::remove_all(memory_folder());
             set_up_again();
         },
         "cannot create the folder %FOLDER%: Permission denied",
         [this] {
             EXPECT_FALSE(fs::exists(memory_folder()));
             fs::create_directory(memory_folder());
         }},
    };
    for (const TableEntryCase &c : CASES) {
        SCOPED_TRACE(c.name);
        write_memory_file(OLD_BYTES);
        state.renamed_from.clear();
        in_use().rename = logged_rename;
        c.install();
        c.arrange();
        LostStores lost;
        store(*radio, STORED_CHANNEL, STORED_CODE);
        in_use() = real();
        if (c.lost_because) {
            ASSERT_EQ(lost.reasons().size(), 1u) << "the kernel is told the store was lost";
            EXPECT_EQ(lost.reasons()[0], with_folder(c.lost_because, memory_folder()));
            if (fs::exists(memory_file())) EXPECT_EQ(read_memory_file(), OLD_BYTES) << "the old file is whole";
        } else {
            EXPECT_TRUE(lost.reasons().empty()) << lost.reasons()[0];
            EXPECT_EQ(slots_of_file(read_memory_file())[STORED_CHANNEL - 1], float(STORED_CODE))
                << "the store landed";
        }
        c.outcome();
        expect_the_store_kept_in_memory();
    }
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
