// The DLL's life in a process: its entry point accepts the process attach
// of each load, the thread attach and detach of a thread that starts and
// ends while it is loaded, and the process detach of an unload; and a load
// after an unload starts from the module's initial state. Loading and
// unloading the DLL alone, no gauge placed, reads and writes nothing in the
// profile: the entry point and the module's init and deinit do no work.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

#include "tests/wine/check.h"
#include "tests/wine/memory_file.h"
#include "tests/wine/module_session.h"
#include "tests/wine/radio_pilot.h"
#include "tests/wine/wine_cases.h"

namespace {

const char MODULE_FILE_NAME[] = "TaveloGau.dll";
const DWORD THREAD_WAIT_MS = 5000;

DWORD WINAPI thread_that_ends_at_once(LPVOID) { return 0; }

bool run_a_thread() {
    HANDLE thread = CreateThread(nullptr, 0, thread_that_ends_at_once, nullptr, 0, nullptr);
    if (!thread) return false;
    bool ended = WaitForSingleObject(thread, THREAD_WAIT_MS) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
}

// A file's last access and write times, as Windows reports them.
struct FileTimes {
    FILETIME access;
    FILETIME write;
};

bool file_times(const std::string &path, FileTimes &times) {
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool got = GetFileTime(file, nullptr, &times.access, &times.write);
    CloseHandle(file);
    return got;
}

bool same_time(const FILETIME &a, const FILETIME &b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// Sets the file's times back to 2001 (access) and 2002 (write): a read then
// moves the access time on, even where the file system only notes an access
// older than the last write.
bool age_file(const std::string &path) {
    SYSTEMTIME accessed{2001, 1, 0, 1, 0, 0, 0, 0};
    SYSTEMTIME written{2002, 1, 0, 1, 0, 0, 0, 0};
    FILETIME access, write;
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool set = SystemTimeToFileTime(&accessed, &access) && SystemTimeToFileTime(&written, &write) &&
               SetFileTime(file, nullptr, &access, &write);
    CloseHandle(file);
    return set;
}

// True when reading the file shows in its access time here.
bool reads_show(const std::string &path) {
    FileTimes before, after;
    if (!age_file(path) || !file_times(path, before)) return false;
    read_memory_file();
    return file_times(path, after) && !same_time(before.access, after.access);
}

void load_and_unload() {
    ModuleSession session;
    CHECK(session.ready());
    session.host.unload();
    CHECK(GetModuleHandleA(MODULE_FILE_NAME) == nullptr);
}

}  // namespace

void loading_and_unloading_the_dll_touches_nothing_in_the_profile() {
    remove_memory_folder();
    {
        CheckContext context("no memory folder");
        load_and_unload();
        CHECK(!is_folder(memory_folder_path()));  // a load of the memories makes it
    }

    CheckContext context("a memory file in its folder");
    const std::vector<unsigned char> bytes{0x00, 0x00, 0x04, 0x46, 0x00, 0x40, 0x05, 0x46,
                                           0x00, 0x00, 0xC0, 0x45, 0x00, 0x00, 0x1A, 0x46};
    if (!CHECK(CreateDirectoryA(memory_folder_path().c_str(), nullptr)) ||
        !CHECK(write_memory_file(bytes)))
        return;
    bool reads_seen = reads_show(memory_file_path());
    if (!reads_seen) printf("    this file system does not show reads; only writes are checked\n");
    FileTimes before, after;
    CHECK(age_file(memory_file_path()) && file_times(memory_file_path(), before));
    load_and_unload();
    CHECK(file_times(memory_file_path(), after));
    CHECK(same_time(before.write, after.write));
    if (reads_seen) CHECK(same_time(before.access, after.access));  // nothing read it
    CHECK(read_memory_file() == bytes);
    CHECK_EQ(memory_folder_entries().size(), size_t(1));
    remove_memory_folder();
}

void the_dll_outlives_threads_and_loads_afresh_after_unloading() {
    {
        ModuleSession session;
        GaugeInstance *radio = session.place("Com_AR3201");
        if (!radio) return;
        CHECK(GetModuleHandleA(MODULE_FILE_NAME) != nullptr);
        RadioPilot pilot(session.host, *radio);
        pilot.turn_power(2);
        CHECK_EQ(pilot.element_value(ELEMENT_POWER_INDICATOR), -16.0);
        CHECK(run_a_thread());
        CHECK_EQ(pilot.element_value(ELEMENT_POWER_INDICATOR), -16.0);
        session.host.unload();
        CHECK(GetModuleHandleA(MODULE_FILE_NAME) == nullptr);
    }
    ModuleSession session;
    GaugeInstance *radio = session.place("Com_AR3201");
    if (!radio) return;
    RadioPilot pilot(session.host, *radio);
    CHECK_EQ(pilot.element_value(ELEMENT_POWER_INDICATOR), 0.0);  // off, as at first load
    CHECK_EQ(pilot.display(), std::string());
    session.check_no_host_problems();
}
