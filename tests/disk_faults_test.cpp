// Saves that meet a failing disk: a full file system, a file-size limit, a
// read-only file or folder, a folder removed after loading, a folder where
// the file was, a folder or someone else's file at the save's temporary
// name. Each runs in a child process whose fault no one else sees,
// by means that hold for root too (a private mount namespace, RLIMIT_FSIZE,
// an unprivileged user). After the store, the old file is still whole or
// the new one is, nothing is left beside it, and the radio goes on from
// memory: selecting the channel again recalls the stored frequency.
//
// A save once cut the old file before writing and ignored failed writes, so
// a failing disk lost every memory.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "tests/child_process.h"
#include "tests/module_fixture.h"

namespace fs = std::filesystem;

namespace {

const uint32_t STORED_CODE = 0x3000;
const int STORED_CHANNEL = 2;
const unsigned SMALL_TMPFS_KB = 8;
const rlim_t FILE_SIZE_LIMIT_BYTES = 8;  // half the memory file
const char FILLER_NAME[] = "filler";      // what fills the full file system
// The first name a save writes its new file under.
const char FIRST_TEMPORARY_NAME[] = "StoredFrequencies.n00";
const std::vector<unsigned char> SOMEONE_ELSES_BYTES{'k', 'e', 'e', 'p'};

const std::vector<unsigned char> OLD_BYTES =
    file_bytes_of_slots({float(0x1805), float(0x1810), float(0x1815), float(0x1820)});
const std::vector<unsigned char> NEW_BYTES =
    file_bytes_of_slots({float(0x1805), float(STORED_CODE), float(0x1815), float(0x1820)});

enum class Outcome {
    NEW_FILE,
    OLD_FILE,
    NO_FOLDER,
    FOLDER_IN_PLACE,
    NEW_FILE_BESIDE_THE_FOLDER_LEFT,  // at the first temporary name
    NEW_FILE_BESIDE_THE_FILE_LEFT,
};

struct FaultPaths {
    std::string profile;
    std::string folder;
    std::string file;
};

struct DiskFault {
    bool needs_private_mounts;
    // Brings the fault about in the child, before the store; false when it
    // could not.
    bool (*apply)(const FaultPaths &paths);
    Outcome outcome;
    const char *name;
};

bool no_fault(const FaultPaths &) { return true; }

// Fills every block of the file system holding `folder`.
bool fill_file_system(const std::string &folder) {
    int fd = open((folder + "/" + FILLER_NAME).c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return false;
    static const char block[4096] = {};
    while (write(fd, block, sizeof block) == static_cast<ssize_t>(sizeof block)) {}
    while (write(fd, block, 1) == 1) {}
    close(fd);
    return true;
}

// A tmpfs with room for the old file alone, over the memory folder.
bool full_disk(const FaultPaths &paths) {
    if (!enter_private_mount_namespace() || !mount_small_tmpfs(paths.folder.c_str(), SMALL_TMPFS_KB))
        return false;
    FILE *file = fopen(paths.file.c_str(), "wb");
    if (!file) return false;
    bool written = fwrite(OLD_BYTES.data(), OLD_BYTES.size(), 1, file) == 1;
    return fclose(file) == 0 && written && fill_file_system(paths.folder);
}

bool file_size_limit(const FaultPaths &) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    rlimit limit{FILE_SIZE_LIMIT_BYTES, FILE_SIZE_LIMIT_BYTES};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// The file bound read-only over itself: root can neither write it nor put
// another file in its place (a mount point cannot be renamed over).
bool read_only_file_mount(const FaultPaths &paths) {
    return enter_private_mount_namespace() && bind_read_only(paths.file.c_str());
}

// The folder bound read-only over itself: no new file can be made in it.
bool read_only_folder_mount(const FaultPaths &paths) {
    return enter_private_mount_namespace() && bind_read_only(paths.folder.c_str());
}

// The folder loses its write permission and the radio runs as a user whom
// permissions bind: root without the capabilities that override them.
bool folder_without_write_permission(const FaultPaths &paths) {
    return chmod(paths.profile.c_str(), 0755) == 0 && chmod(paths.folder.c_str(), 0555) == 0 &&
           become_user_bound_by_permissions();
}

// The substitute MoveFileExA, like the Windows one, will not replace a file
// without write permission.
bool file_without_write_permission(const FaultPaths &paths) {
    return chmod(paths.file.c_str(), 0444) == 0;
}

bool folder_removed(const FaultPaths &paths) {
    std::error_code error;
    fs::remove_all(paths.folder, error);
    return !error;
}

bool folder_in_place_of_file(const FaultPaths &paths) {
    std::error_code error;
    fs::remove(paths.file, error);
    return !error && fs::create_directory(paths.file, error);
}

// A folder left where a save would write its new file first.
bool folder_at_the_temporary_name(const FaultPaths &paths) {
    std::error_code error;
    return fs::create_directory(paths.folder + "/" + FIRST_TEMPORARY_NAME, error);
}

// Someone else's file where a save would write its new file first.
bool file_at_the_temporary_name(const FaultPaths &paths) {
    FILE *file = fopen((paths.folder + "/" + FIRST_TEMPORARY_NAME).c_str(), "wb");
    if (!file) return false;
    bool written = fwrite(SOMEONE_ELSES_BYTES.data(), SOMEONE_ELSES_BYTES.size(), 1, file) == 1;
    return fclose(file) == 0 && written;
}

const DiskFault FAULTS[] = {
    {false, no_fault,                        Outcome::NEW_FILE,        "NoFaultWritesTheNewFileWhole"},
    {true,  full_disk,                       Outcome::OLD_FILE,        "FullFileSystem"},
    {false, file_size_limit,                 Outcome::OLD_FILE,        "FileSizeLimitBelowSixteenBytes"},
    {true,  read_only_file_mount,            Outcome::OLD_FILE,        "FileOnAReadOnlyMount"},
    {true,  read_only_folder_mount,          Outcome::OLD_FILE,        "FolderOnAReadOnlyMount"},
    {false, folder_without_write_permission, Outcome::OLD_FILE,        "FolderWithoutWritePermission"},
    {false, file_without_write_permission,   Outcome::OLD_FILE,        "FileWithoutWritePermission"},
    {false, folder_removed,                  Outcome::NO_FOLDER,       "FolderRemovedAfterLoading"},
    {false, folder_in_place_of_file,         Outcome::FOLDER_IN_PLACE, "FolderInPlaceOfTheFile"},
    {false, folder_at_the_temporary_name,    Outcome::NEW_FILE_BESIDE_THE_FOLDER_LEFT,
     "FolderLeftAtTheTemporaryName"},
    {false, file_at_the_temporary_name,      Outcome::NEW_FILE_BESIDE_THE_FILE_LEFT,
     "SomeoneElsesFileAtTheTemporaryName"},
};

void PrintTo(const DiskFault &fault, std::ostream *out) { *out << fault.name; }

class DiskFaultTest : public ModuleTest, public ::testing::WithParamInterface<DiskFault> {
protected:
    // Stores `code` into `channel` the way a pilot does.
    void store(GaugeInstance &radio, int channel, uint32_t code) {
        select(radio, 0);
        host.com_radio().set_code(code);
        select(radio, channel);
        click_store(radio);
    }

    void expect_outcome(Outcome outcome) {
        const std::string left = memory_folder() + "/" + FIRST_TEMPORARY_NAME;
        switch (outcome) {
            case Outcome::NEW_FILE:
                EXPECT_EQ(read_memory_file(), NEW_BYTES) << "the new file is whole";
                break;
            case Outcome::OLD_FILE:
                EXPECT_EQ(read_memory_file(), OLD_BYTES) << "the old file is whole";
                break;
            case Outcome::NO_FOLDER:
                EXPECT_FALSE(fs::exists(memory_folder())) << "the save makes no folder";
                break;
            case Outcome::FOLDER_IN_PLACE:
                EXPECT_TRUE(fs::is_directory(memory_file())) << "the folder stays";
                break;
            case Outcome::NEW_FILE_BESIDE_THE_FOLDER_LEFT:
                EXPECT_EQ(read_memory_file(), NEW_BYTES) << "the new file is whole";
                EXPECT_TRUE(fs::is_directory(left)) << "the folder left there stays";
                break;
            case Outcome::NEW_FILE_BESIDE_THE_FILE_LEFT:
                EXPECT_EQ(read_memory_file(), NEW_BYTES) << "the new file is whole";
                EXPECT_EQ(file_bytes(left), SOMEONE_ELSES_BYTES) << "someone else's file stays";
                break;
        }
        bool leftover = outcome == Outcome::NEW_FILE_BESIDE_THE_FOLDER_LEFT ||
                        outcome == Outcome::NEW_FILE_BESIDE_THE_FILE_LEFT;
        std::error_code no_folder;
        for (const auto &entry : fs::directory_iterator(memory_folder(), no_folder)) {
            std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "StoredFrequencies.bcd" || name == FILLER_NAME ||
                        (leftover && name == FIRST_TEMPORARY_NAME))
                << name << " is left beside the file";
        }
    }
};

TEST_P(DiskFaultTest, TheFileIsWholeAndTheRadioGoesOnFromMemory) {
    const DiskFault &fault = GetParam();
    // A process that cannot make a mount namespace (an unprivileged user, a
    // chroot, a container without the capability) skips these rows, and
    // CTest reports them as skipped.
    if (fault.needs_private_mounts && !private_mounts_available())
        GTEST_SKIP() << "this process cannot make a mount namespace";
    write_memory_file(OLD_BYTES);
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    FaultPaths paths{profile, memory_folder(), memory_file()};

    run_in_child([&] {
        ASSERT_TRUE(fault.apply(paths)) << "the fault is in place";
        size_t mark = host.key_events().size();
        store(radio, STORED_CHANNEL, STORED_CODE);
        const std::vector<KeyEvent> sent = events_since(mark);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), (KeyEvent{KEY_COM_RADIO_SET, STORED_CODE})) << "the store tunes";
        expect_outcome(fault.outcome);
        select(radio, 1);
        select(radio, STORED_CHANNEL);
        EXPECT_EQ(host.com_radio().code(), STORED_CODE) << "the stored frequency is kept in memory";
    });
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFaultTest, ::testing::ValuesIn(FAULTS),
                         [](const ::testing::TestParamInfo<DiskFault> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
