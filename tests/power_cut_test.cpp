// A power cut at any moment of a save, worked through natively: a store's
// system calls are recorded through the substitute kernel's table (every
// file made, cut, written and synced, every rename and removal, and the
// folder's fsync), every state of the memory folder that a cut can leave
// under a journalling file system's rules is built from them
// (tests/power_cut.h), and each is loaded by a radio set up afresh. The
// radio finds the old memories or the new ones, whole, never a mix, a
// short file or zeros; once the save has returned it finds the new ones;
// and its next store lands and leaves nothing beside the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kernel_control.h"
#include "tests/module_fixture.h"
#include "tests/power_cut.h"
#include "tests/save_names.h"

namespace fs = std::filesystem;

namespace {

const substitute_kernel_system_calls &real() { return *substitute_kernel_real_system_calls(); }

// Turns the table's calls on the memory folder into the changes of a
// power-cut log: a file made by an open, cut, written and synced through
// its descriptor, renamed and removed by name; the folder's fsync syncs the
// names.
struct NativeRecorder {
    std::string folder;
    PowerCutLog *log = nullptr;
    std::map<ino_t, int> files;       // inode: the log's file
    std::map<int, int> descriptors;   // descriptor: the log's file
    std::map<int, size_t> positions;  // descriptor: where it writes next
    int folder_descriptor = -1;

    // The name in the folder; empty for a path elsewhere.
    std::string name_of(const char *path) const {
        fs::path p(path);
        return p.parent_path() == fs::path(folder) ? p.filename().string() : std::string();
    }
};
NativeRecorder recorder;

int recorded_open(const char *path, int flags, mode_t mode) {
    struct stat before {};
    bool existed = real().lstat(path, &before) == 0;
    int fd = real().open(path, flags, mode);
    if (fd < 0) return fd;
    if ((flags & O_DIRECTORY) && fs::path(path) == fs::path(recorder.folder)) {
        recorder.folder_descriptor = fd;
        return fd;
    }
    recorder.descriptors.erase(fd);
    std::string name = recorder.name_of(path);
    struct stat opened {};
    if (name.empty() || real().fstat(fd, &opened) != 0) return fd;
    auto known = recorder.files.find(opened.st_ino);
    int file = known != recorder.files.end() ? known->second : -1;
    if (!existed && (flags & O_CREAT)) file = recorder.files[opened.st_ino] = recorder.log->make_file(name);
    if (file >= 0) {
        recorder.descriptors[fd] = file;
        recorder.positions[fd] = 0;
    }
    return fd;
}

int recorded_ftruncate(int fd, off_t length) {
    int done = real().ftruncate(fd, length);
    auto file = recorder.descriptors.find(fd);
    if (done == 0 && file != recorder.descriptors.end()) recorder.log->cut(file->second, size_t(length));
    return done;
}

ssize_t recorded_write(int fd, const void *bytes, size_t count) {
    ssize_t written = real().write(fd, bytes, count);
    auto file = recorder.descriptors.find(fd);
    if (written > 0 && file != recorder.descriptors.end()) {
        const unsigned char *from = static_cast<const unsigned char *>(bytes);
        recorder.log->write(file->second, recorder.positions[fd], std::vector<unsigned char>(from, from + written));
        recorder.positions[fd] += size_t(written);
    }
    return written;
}

int recorded_fsync(int fd) {
    int done = real().fsync(fd);
    if (done != 0) return done;
    if (fd == recorder.folder_descriptor) {
        recorder.log->sync_names();
        recorder.folder_descriptor = -1;
    } else if (auto file = recorder.descriptors.find(fd); file != recorder.descriptors.end()) {
        recorder.log->sync_file(file->second);
    }
    return done;
}

int recorded_rename(const char *from, const char *to) {
    int done = real().rename(from, to);
    if (done == 0) recorder.log->rename(recorder.name_of(from), recorder.name_of(to));
    return done;
}

int recorded_unlink(const char *path) {
    int done = real().unlink(path);
    if (done == 0) recorder.log->remove(recorder.name_of(path));
    return done;
}

struct Start {
    const char *name;
    bool memory_file;              // the old memories in the file, else none yet
    int leftover_at;               // a crashed save's leftover at this temporary name; -1 for none
    std::vector<unsigned char> leftover;
};

class PowerCutTest : public ModuleTest {
protected:
    // The folder's regular files and their bytes.
    FolderState folder_state() const {
        FolderState state;
        for (const auto &entry : fs::directory_iterator(memory_folder()))
            state[entry.path().filename().string()] = file_bytes(entry.path().string());
        return state;
    }

    void make_folder_state(const FolderState &state) {
        fs::remove_all(memory_folder());
        fs::create_directory(memory_folder());
        for (const auto &[name, bytes] : state) ASSERT_TRUE(write_file_bytes(memory_folder() + "/" + name, bytes));
    }

    // The four memories a radio set up afresh on the module's first load
    // finds: channels 1 to 4 as the selector recalls them.
    std::vector<uint32_t> memories_found(GaugeInstance *&radio) {
        reload_module();
        power_anchor_y = -1;
        radio = &place_radio();
        std::vector<uint32_t> codes;
        for (int channel = 1; channel <= 4; ++channel) {
            select(*radio, channel);
            codes.push_back(host.com_radio().code());
        }
        return codes;
    }

    // Stores as a pilot does and records the save's changes to the folder.
    PowerCutLog record_a_store(const Start &start) {
        fs::create_directory(memory_folder());
        if (start.memory_file) write_memory_file(memory_file_of(OLD));
        if (start.leftover_at >= 0)
            write_file_bytes(temporary_path(memory_folder(), start.leftover_at), start.leftover);
        reload_module();
        power_anchor_y = -1;
        GaugeInstance &radio = place_radio();
        turn_power(radio, 1);
        select(radio, 0);
        host.com_radio().set_code(STORED_CODE);
        select(radio, STORED_CHANNEL);

        PowerCutLog log(folder_state());
        recorder = NativeRecorder{};
        recorder.folder = memory_folder();
        recorder.log = &log;
        for (const auto &entry : fs::directory_iterator(memory_folder())) {
            struct stat info {};
            lstat(entry.path().c_str(), &info);
            recorder.files[info.st_ino] = log.starting_file(entry.path().filename().string());
        }
        substitute_kernel_system_calls &calls = *substitute_kernel_system_calls_in_use();
        calls.open = recorded_open;
        calls.ftruncate = recorded_ftruncate;
        calls.write = recorded_write;
        calls.fsync = recorded_fsync;
        calls.rename = recorded_rename;
        calls.unlink = recorded_unlink;
        LostStores lost;
        click_store(radio);
        calls = real();
        EXPECT_TRUE(lost.reasons().empty());
        return log;
    }

    // Loads every state, checks what the radio finds and that a store
    // then lands; the number of states.
    size_t check_every_native_cut(const PowerCutLog &log, const std::vector<uint32_t> &old_memories,
                                  const std::vector<uint32_t> &new_memories) {
        GaugeInstance *radio = nullptr;
        return check_every_cut(
            log, old_memories, new_memories,
            [&](const FolderState &state) {
                make_folder_state(state);
                return memories_found(radio);
            },
            [&](const std::vector<uint32_t> &found) {
                turn_power(*radio, 1);
                LostStores lost;
                store(*radio, 1, NEXT_CODE);
                EXPECT_TRUE(lost.reasons().empty()) << lost.reasons()[0];
                EXPECT_EQ(folder_state(),
                          (FolderState{{"StoredFrequencies.bcd", memory_file_of(with_stored(found, 1, NEXT_CODE))}}))
                    << "the next store lands and leaves nothing beside the file";
            });
    }
};

// The enumerator on two hand-made saves of a 4-byte file: renamed before
// its data is synced, a cut can leave it empty, short or zeros; synced
// first, a cut leaves the old file or the new one, and a new file beside
// the old one in any of its nine states (nothing, 1 to 4 bytes, 1 to 4
// zeros), and after the names are synced only the new file.
TEST(PowerCutLogTest, FindsTheTornFilesOfARenameThatOutrunsItsData) {
    const std::vector<unsigned char> OLD_FILE{1, 2, 3, 4}, NEW_FILE{5, 6, 7, 8};
    PowerCutLog early(FolderState{{"m", OLD_FILE}});
    int file = early.make_file("t");
    early.write(file, 0, NEW_FILE);
    early.rename("t", "m");
    early.sync_names();
    early.sync_file(file);
    const std::set<FolderState> torn = early.states_of_any_cut();
    for (const std::vector<unsigned char> &bytes :
         {std::vector<unsigned char>{}, std::vector<unsigned char>{5, 6}, std::vector<unsigned char>{0, 0, 0, 0}})
        EXPECT_EQ(torn.count(FolderState{{"m", bytes}}), 1u) << testing::PrintToString(bytes);

    PowerCutLog ordered(FolderState{{"m", OLD_FILE}});
    file = ordered.make_file("t");
    ordered.write(file, 0, NEW_FILE);
    ordered.sync_file(file);
    ordered.rename("t", "m");
    ordered.sync_names();
    const std::set<FolderState> states = ordered.states_of_any_cut();
    EXPECT_EQ(states.size(), 11u);
    for (const FolderState &state : states)
        EXPECT_TRUE(state.at("m") == OLD_FILE || state.at("m") == NEW_FILE) << testing::PrintToString(state);
    EXPECT_EQ(ordered.states_after_the_last_change(), (std::set<FolderState>{{{"m", NEW_FILE}}}));
}

TEST_F(PowerCutTest, EveryStateACutCanLeaveLoadsTheOldMemoriesOrTheNewOnesWhole) {
    const Start STARTS[] = {
        {"the old memories in the file", true, -1, {}},
        {"no memory file yet", false, -1, {}},
        {"a crashed save's leftover at the first temporary name", true, 0, {9, 9, 9, 9, 9, 9, 9, 9}},
        {"a crashed save's leftover at another temporary name", true, 5, {7, 7, 7, 7}},
    };
    for (const Start &start : STARTS) {
        SCOPED_TRACE(start.name);
        const std::vector<uint32_t> old_memories = start.memory_file ? OLD : BUILT_IN;
        PowerCutLog log = record_a_store(start);
        size_t states = check_every_native_cut(log, old_memories, with_stored(old_memories, STORED_CHANNEL, STORED_CODE));
        std::printf("%s: %zu changes, %zu states a power cut can leave\n", start.name, log.changes().size(), states);
        fs::remove_all(memory_folder());
    }
}

}  // namespace
