// Saves that meet a failing disk: a full file system, a file-size limit, a
// read-only file or folder, a folder removed after loading, a folder where
// the file was, and a folder, someone else's file, a link, a FIFO (empty, or
// holding a whole file's bytes), a socket or a device at the memory file's
// path or at the save's temporary name,
// and the leftovers of saves that crashed. Each runs in a child process
// whose fault no one else sees, by means that hold for root too (a private
// mount namespace, RLIMIT_FSIZE, an unprivileged user). After the store,
// the old file is still whole or the new one is, what was not a save's
// leftover is as it was, no leftover is left beside the file, the radio
// goes on from memory (selecting the channel again recalls the stored
// frequency), and the kernel was told why a store was lost, or nothing
// when it landed. Nothing waits: a child that hangs is ended by an alarm.
//
// A save once cut the old file before writing and ignored failed writes, so
// a failing disk lost every memory; a FIFO at the memory file once hung the
// load; the leftovers of sixteen crashed saves once blocked every later one.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "tests/child_process.h"
#include "tests/module_fixture.h"
#include "tests/save_names.h"

namespace fs = std::filesystem;

namespace {

const uint32_t STORED_CODE = 0x3000;
const int STORED_CHANNEL = 2;
const unsigned SMALL_TMPFS_KB = 8;
const rlim_t FILE_SIZE_LIMIT_BYTES = 8;  // half the memory file
const char FILLER_NAME[] = "filler";      // what fills the full file system
// A file in the profile, outside the memory folder, that a link or a second
// name at the temporary name leads to: as short as a save's leftover.
const char ELSEWHERE_NAME[] = "elsewhere";
const std::vector<unsigned char> ELSEWHERE_BYTES{'k', 'e', 'e', 'p'};
// Longer than anything a save writes, so no save's leftover.
const std::string SOMEONE_ELSES_TEXT = "notes of someone else, longer than a memory file";
const unsigned HANG_ALARM_S = 20;  // a child still running then has hung
// Channel 1 as the radio comes, with no file loaded: 121.00.
const uint32_t BUILT_IN_CHANNEL_1 = 0x2100;
const uint32_t OLD_CHANNEL_1 = 0x1805;

const std::vector<unsigned char> OLD_BYTES =
    file_bytes_of_slots({float(0x1805), float(0x1810), float(0x1815), float(0x1820)});
const std::vector<unsigned char> NEW_BYTES =
    file_bytes_of_slots({float(0x1805), float(STORED_CODE), float(0x1815), float(0x1820)});

enum class Outcome {
    NEW_FILE,
    OLD_FILE,
    NO_FOLDER,
    // What the fault put at the memory file's path stays as it was; the
    // load kept the built-in memories.
    THING_IN_PLACE,
    // The new file landed; what the fault put at the first temporary name
    // stays as it was, and so does the file a link or second name leads to.
    NEW_FILE_BESIDE_THE_THING_LEFT,
};

// When the fault comes about: the radio is set up (and loads) after it, or
// before it.
enum class Moment { AFTER_SET_UP, BEFORE_SET_UP };

struct FaultPaths {
    std::string profile;
    std::string folder;
    std::string file;
};

struct DiskFault {
    bool needs_private_mounts;
    Moment moment;
    // Brings the fault about in the child, before the store; false when it
    // could not.
    bool (*apply)(const FaultPaths &paths);
    Outcome outcome;
    // What the reason the kernel gives for the lost store says; null when
    // the store lands and the kernel is told nothing.
    const char *lost_because;
    const char *name;
};

bool write_bytes(const std::string &path, const void *bytes, size_t size) {
    FILE *file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = size == 0 || fwrite(bytes, size, 1, file) == 1;
    return fclose(file) == 0 && written;
}

bool make_fifo(const std::string &path) { return mkfifo(path.c_str(), 0666) == 0; }

// A listening Unix socket bound at `path`; its descriptor stays open.
bool make_socket(const std::string &path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    return fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
           listen(fd, 1) == 0;
}

// The null device bound over a file at `path` (made empty if missing): a
// device there, as far as any call on the path can tell.
bool make_device(const std::string &path) {
    if (!fs::exists(path) && !write_bytes(path, "", 0)) return false;
    return enter_private_mount_namespace() && bind_over("/dev/null", path.c_str());
}

// What is at `path`, to tell whether it changed: its kind and, for a
// regular file, its bytes, for a link, where it leads.
std::string fingerprint(const std::string &path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return "nothing";
    if (S_ISLNK(info.st_mode)) return "link to " + fs::read_symlink(path).string();
    if (S_ISDIR(info.st_mode)) return "folder";
    if (S_ISFIFO(info.st_mode)) return "FIFO";
    if (S_ISSOCK(info.st_mode)) return "socket";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "device";
    std::vector<unsigned char> bytes = file_bytes(path);
    return "file of " + std::to_string(info.st_nlink) + " names holding \"" +
           std::string(bytes.begin(), bytes.end()) + "\"";
}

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

bool fifo_in_place_of_file(const FaultPaths &paths) {
    std::error_code error;
    return fs::remove(paths.file, error) && make_fifo(paths.file);
}

// A FIFO that a writer holds open with a whole memory file's bytes in it:
// opened without waiting, it would give them to a read at once.
bool fifo_holding_a_whole_file_in_place_of_file(const FaultPaths &paths) {
    std::error_code error;
    if (!fs::remove(paths.file, error) || !make_fifo(paths.file)) return false;
    int writer = open(paths.file.c_str(), O_RDWR | O_NONBLOCK);  // kept open until the child ends
    return writer >= 0 && write(writer, OLD_BYTES.data(), OLD_BYTES.size()) ==
                              static_cast<ssize_t>(OLD_BYTES.size());
}

bool socket_in_place_of_file(const FaultPaths &paths) {
    std::error_code error;
    return fs::remove(paths.file, error) && make_socket(paths.file);
}

bool device_in_place_of_file(const FaultPaths &paths) { return make_device(paths.file); }

// A folder left where a save would write its new file first.
bool folder_at_the_temporary_name(const FaultPaths &paths) {
    std::error_code error;
    return fs::create_directory(temporary_path(paths.folder), error);
}

// Someone else's file where a save would write its new file first.
bool file_at_the_temporary_name(const FaultPaths &paths) {
    return write_bytes(temporary_path(paths.folder), SOMEONE_ELSES_TEXT.data(), SOMEONE_ELSES_TEXT.size());
}

bool write_elsewhere(const FaultPaths &paths) {
    return write_bytes(paths.profile + "/" + ELSEWHERE_NAME, ELSEWHERE_BYTES.data(),
                       ELSEWHERE_BYTES.size());
}

// A link at the first temporary name to a file outside the memory folder.
bool link_at_the_temporary_name(const FaultPaths &paths) {
    std::error_code error;
    fs::create_symlink(paths.profile + "/" + ELSEWHERE_NAME, temporary_path(paths.folder), error);
    return write_elsewhere(paths) && !error;
}

// A second name, at the first temporary name, of a file outside the folder.
bool second_name_at_the_temporary_name(const FaultPaths &paths) {
    std::error_code error;
    if (!write_elsewhere(paths)) return false;
    fs::create_hard_link(paths.profile + "/" + ELSEWHERE_NAME, temporary_path(paths.folder), error);
    return !error;
}

bool fifo_at_the_temporary_name(const FaultPaths &paths) { return make_fifo(temporary_path(paths.folder)); }
bool socket_at_the_temporary_name(const FaultPaths &paths) { return make_socket(temporary_path(paths.folder)); }
bool device_at_the_temporary_name(const FaultPaths &paths) { return make_device(temporary_path(paths.folder)); }

// What a save that was killed after making its file leaves: the file, at
// the first temporary name, as far as it got.
bool leftover_at_the_temporary_name(const FaultPaths &paths) {
    return write_bytes(temporary_path(paths.folder), NEW_BYTES.data(), NEW_BYTES.size() / 2);
}

// Sixteen saves killed in turn, each with the names before its own taken:
// a leftover at every temporary name, empty or whole.
bool leftovers_at_every_temporary_name(const FaultPaths &paths) {
    for (int index = 0; index < TEMPORARY_NAMES; ++index) {
        size_t size = index % 2 ? OLD_BYTES.size() : 0;
        if (!write_bytes(temporary_path(paths.folder, index), OLD_BYTES.data(), size)) return false;
    }
    return true;
}

const Moment AFTER = Moment::AFTER_SET_UP;
const Moment BEFORE = Moment::BEFORE_SET_UP;

const DiskFault FAULTS[] = {
    {false, AFTER,  no_fault,                        Outcome::NEW_FILE,        nullptr,
     "NoFaultWritesTheNewFileWhole"},
    {true,  AFTER,  full_disk,                       Outcome::OLD_FILE,
     "cannot write %FOLDER%/StoredFrequencies.n00: No space left on device", "FullFileSystem"},
    {false, AFTER,  file_size_limit,                 Outcome::OLD_FILE,
     "cannot write %FOLDER%/StoredFrequencies.n00: File too large", "FileSizeLimitBelowSixteenBytes"},
    {true,  AFTER,  read_only_file_mount,            Outcome::OLD_FILE,
     "cannot replace %FOLDER%/StoredFrequencies.bcd: ", "FileOnAReadOnlyMount"},
    {true,  AFTER,  read_only_folder_mount,          Outcome::OLD_FILE,
     "cannot create %FOLDER%/StoredFrequencies.n00: Read-only file system", "FolderOnAReadOnlyMount"},
    {false, AFTER,  folder_without_write_permission, Outcome::OLD_FILE,
     "cannot create %FOLDER%/StoredFrequencies.n00: Permission denied", "FolderWithoutWritePermission"},
    {false, AFTER,  file_without_write_permission,   Outcome::OLD_FILE,
     "cannot replace %FOLDER%/StoredFrequencies.bcd: it is read-only", "FileWithoutWritePermission"},
    {false, AFTER,  folder_removed,                  Outcome::NO_FOLDER,
     "cannot create %FOLDER%/StoredFrequencies.n00: No such file or directory", "FolderRemovedAfterLoading"},
    {false, AFTER,  folder_in_place_of_file,         Outcome::THING_IN_PLACE,
     "cannot replace %FOLDER%/StoredFrequencies.bcd: it is a folder", "FolderInPlaceOfTheFile"},
    {false, BEFORE, fifo_in_place_of_file,           Outcome::THING_IN_PLACE,
     "cannot replace %FOLDER%/StoredFrequencies.bcd: it is a FIFO", "FifoInPlaceOfTheFile"},
    {false, BEFORE, fifo_holding_a_whole_file_in_place_of_file, Outcome::THING_IN_PLACE,
     "cannot replace %FOLDER%/StoredFrequencies.bcd: it is a FIFO", "FifoHoldingSixteenBytesInPlaceOfTheFile"},
    {false, BEFORE, socket_in_place_of_file,         Outcome::THING_IN_PLACE,
     "cannot replace %FOLDER%/StoredFrequencies.bcd: it is a socket", "SocketInPlaceOfTheFile"},
    {true,  BEFORE, device_in_place_of_file,         Outcome::THING_IN_PLACE,
     "cannot replace %FOLDER%/StoredFrequencies.bcd: it is a device", "DeviceInPlaceOfTheFile"},
    {false, AFTER,  folder_at_the_temporary_name,    Outcome::NEW_FILE_BESIDE_THE_THING_LEFT, nullptr,
     "FolderLeftAtTheTemporaryName"},
    {false, AFTER,  file_at_the_temporary_name,      Outcome::NEW_FILE_BESIDE_THE_THING_LEFT, nullptr,
     "SomeoneElsesFileAtTheTemporaryName"},
    {false, AFTER,  link_at_the_temporary_name,      Outcome::NEW_FILE_BESIDE_THE_THING_LEFT, nullptr,
     "LinkAtTheTemporaryName"},
    {false, AFTER,  second_name_at_the_temporary_name, Outcome::NEW_FILE_BESIDE_THE_THING_LEFT, nullptr,
     "SecondNameOfAFileAtTheTemporaryName"},
    {false, AFTER,  fifo_at_the_temporary_name,      Outcome::NEW_FILE_BESIDE_THE_THING_LEFT, nullptr,
     "FifoAtTheTemporaryName"},
    {false, AFTER,  socket_at_the_temporary_name,    Outcome::NEW_FILE_BESIDE_THE_THING_LEFT, nullptr,
     "SocketAtTheTemporaryName"},
    {true,  AFTER,  device_at_the_temporary_name,    Outcome::NEW_FILE_BESIDE_THE_THING_LEFT, nullptr,
     "DeviceAtTheTemporaryName"},
    {false, AFTER,  leftover_at_the_temporary_name,  Outcome::NEW_FILE,        nullptr,
     "LeftoverOfACrashedSaveIsTakenOver"},
    {false, AFTER,  leftovers_at_every_temporary_name, Outcome::NEW_FILE,      nullptr,
     "LeftoversAtEveryTemporaryNameAreRemoved"},
};

void PrintTo(const DiskFault &fault, std::ostream *out) { *out << fault.name; }

class DiskFaultTest : public ModuleTest, public ::testing::WithParamInterface<DiskFault> {
protected:
    void expect_outcome(Outcome outcome, const std::string &thing_before,
                        const std::string &elsewhere_before) {
        const std::string left = temporary_path(memory_folder());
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
            case Outcome::THING_IN_PLACE:
                EXPECT_EQ(fingerprint(memory_file()), thing_before) << "it stays";
                break;
            case Outcome::NEW_FILE_BESIDE_THE_THING_LEFT:
                EXPECT_EQ(read_memory_file(), NEW_BYTES) << "the new file is whole";
                EXPECT_EQ(fingerprint(left), thing_before) << "it stays";
                break;
        }
        EXPECT_EQ(fingerprint(profile + "/" + ELSEWHERE_NAME), elsewhere_before)
            << "a file a link or a second name leads to stays";
        bool thing_left = outcome == Outcome::NEW_FILE_BESIDE_THE_THING_LEFT;
        std::error_code no_folder;
        for (const auto &entry : fs::directory_iterator(memory_folder(), no_folder)) {
            std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "StoredFrequencies.bcd" || name == FILLER_NAME ||
                        (thing_left && name == FIRST_TEMPORARY_NAME))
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
    FaultPaths paths{profile, memory_folder(), memory_file()};

    run_in_child([&] {
        alarm(HANG_ALARM_S);
        GaugeInstance *radio = nullptr;
        if (fault.moment == Moment::AFTER_SET_UP) radio = &place_radio();
        ASSERT_TRUE(fault.apply(paths)) << "the fault is in place";
        if (fault.moment == Moment::BEFORE_SET_UP) radio = &place_radio();
        turn_power(*radio, 1);
        const std::string thing_before = fingerprint(fault.outcome == Outcome::THING_IN_PLACE
                                                         ? memory_file()
                                                         : temporary_path(memory_folder()));
        const std::string elsewhere_before = fingerprint(profile + "/" + ELSEWHERE_NAME);
        LostStores lost;
        size_t mark = host.key_events().size();
        store(*radio, STORED_CHANNEL, STORED_CODE);
        const std::vector<KeyEvent> sent = events_since(mark);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), (KeyEvent{KEY_COM_RADIO_SET, STORED_CODE})) << "the store tunes";
        expect_outcome(fault.outcome, thing_before, elsewhere_before);
        if (fault.lost_because) {
            ASSERT_EQ(lost.reasons().size(), 1u) << "the kernel is told the store was lost";
            EXPECT_NE(lost.reasons()[0].find(with_folder(fault.lost_because, memory_folder())),
                      std::string::npos)
                << lost.reasons()[0];
        } else {
            EXPECT_TRUE(lost.reasons().empty()) << lost.reasons()[0];
        }
        select(*radio, 1);
        EXPECT_EQ(host.com_radio().code(), fault.outcome == Outcome::THING_IN_PLACE &&
                                                   fault.moment == Moment::BEFORE_SET_UP
                                               ? BUILT_IN_CHANNEL_1
                                               : OLD_CHANNEL_1)
            << "what the load took";
        select(*radio, STORED_CHANNEL);
        EXPECT_EQ(host.com_radio().code(), STORED_CODE) << "the stored frequency is kept in memory";
    });
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFaultTest, ::testing::ValuesIn(FAULTS),
                         [](const ::testing::TestParamInfo<DiskFault> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
