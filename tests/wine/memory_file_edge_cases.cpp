// The memory file's edges with the real Windows file functions: a plain
// file where the memory folder belongs, and memory files shorter and longer
// than the four slots.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "tests/wine/check.h"
#include "tests/wine/memory_file.h"
#include "tests/wine/module_session.h"
#include "tests/wine/radio_pilot.h"
#include "tests/wine/wine_cases.h"

namespace {

const UINT32 CODE_118_00 = 0x1800;
const UINT32 CODE_121_00 = 0x2100;  // memories 1 and 2 as the radio comes

// Places the radio, switches it on, stores `code` in `channel` and turns
// away and back: the memory holds the code in any case.
void store_and_recall(UINT32 code, int channel) {
    ModuleSession session;
    GaugeInstance *radio = session.place("Com_AR3201");
    if (!radio) return;
    RadioPilot pilot(session.host, *radio);
    pilot.turn_power(1);
    CHECK(pilot.store_code(code, channel));
    CHECK(pilot.select(channel == 1 ? 2 : 1));
    CHECK(pilot.select(channel));
    CHECK_EQ(session.host.com_radio().code(), code);
    session.check_no_host_problems();
}

}  // namespace

void a_plain_file_where_the_memory_folder_belongs_keeps_stores_in_memory() {
    remove_memory_folder();
    const std::string path = memory_folder_path();
    FILE *plain = fopen(path.c_str(), "wb");
    if (!CHECK(plain)) return;
    fputs("someone's", plain);
    fclose(plain);

    store_and_recall(CODE_118_00, 3);
    CHECK(!is_folder(path));
    std::vector<unsigned char> expected = {'s', 'o', 'm', 'e', 'o', 'n', 'e', '\'', 's'};
    CHECK(read_file(path) == expected);
    DeleteFileA(path.c_str());
}

void a_short_memory_file_loads_its_whole_slots_and_a_long_one_is_cut() {
    remove_memory_folder();
    CHECK(CreateDirectoryA(memory_folder_path().c_str(), nullptr));
    const float slots[4] = {6144.0f, 0, 0, 0};  // 118.00 in slot 1
    std::vector<unsigned char> short_file = file_of_slots(slots);
    short_file.resize(6);
    CHECK(write_memory_file(short_file));
    {
        ModuleSession session;
        GaugeInstance *radio = session.place("Com_AR3201");
        if (!radio) return;
        RadioPilot pilot(session.host, *radio);
        CHECK(pilot.select(1));
        CHECK_EQ(session.host.com_radio().code(), CODE_118_00);
        CHECK(pilot.select(2));
        CHECK_EQ(session.host.com_radio().code(), CODE_121_00);
        session.check_no_host_problems();
    }
    std::vector<unsigned char> long_file = file_of_slots(slots);
    long_file.resize(20, 0x55);
    CHECK(write_memory_file(long_file));
    store_and_recall(CODE_118_00, 2);
    CHECK_EQ(read_memory_file().size(), 16u);
    const float stored[4] = {6144.0f, 6144.0f, 0, 0};
    CHECK(read_memory_file() == file_of_slots(stored));
}

namespace {

// Makes a folder below `base` whose path is `length` characters long, of
// names at most 100 characters long, and returns its path; empty when it
// cannot be made.
std::string make_deep_folder(const std::string &base, size_t length) {
    std::string deep = base;
    while (deep.size() < length) {
        deep += "\\";
        size_t room = length - deep.size();
        deep += std::string(room < 100 ? room : 100, 'p');
        if (!CreateDirectoryA(deep.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return "";
    }
    return deep;
}

}  // namespace

// The module's 250-byte path holds a profile path of 216 characters with
// the folder and file after it; one more and the radio keeps its memories
// in memory only, making no folder.
void profile_paths_of_216_and_217_characters_the_longest_kept_and_one_more() {
    char base[MAX_PATH] = "";
    DWORD length = GetEnvironmentVariableA("USERPROFILE", base, sizeof base);
    if (!CHECK(length > 0 && length < 150)) return;
    struct Case {
        size_t length;
        bool kept;
    };
    const Case CASES[] = {{217, false}, {216, true}};
    for (const Case &c : CASES) {
        CheckContext label("a profile path of " + std::to_string(c.length) + " characters");
        const std::string deep = make_deep_folder(base, c.length);
        if (!CHECK_EQ(deep.size(), c.length)) continue;
        const std::string folder = deep + "\\FSX Tavelo";
        DeleteFileA((folder + "\\StoredFrequencies.bcd").c_str());  // an earlier run's
        RemoveDirectoryA(folder.c_str());
        SetEnvironmentVariableA("USERPROFILE", deep.c_str());
        store_and_recall(CODE_118_00, 3);
        CHECK_EQ(is_folder(folder), c.kept);
        const float stored[4] = {8448.0f, 8448.0f, 6144.0f, 9506.0f};  // 118.00 in slot 3
        if (c.kept) CHECK(read_file(folder + "\\StoredFrequencies.bcd") == file_of_slots(stored));
        SetEnvironmentVariableA("USERPROFILE", base);
    }
}
