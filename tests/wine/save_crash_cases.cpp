// Saves cut short by TerminateProcess, with the real Windows file calls: a
// child process of this program stores in a loop and is terminated at a
// random moment, again and again. After each end the memory file is 16
// bytes holding what one whole save wrote, and at most one save's leftover
// lies beside it; after all of them a store in this process lands and
// nothing is left beside the file.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/wine/check.h"
#include "tests/wine/child_program.h"
#include "tests/wine/memory_file.h"
#include "tests/wine/module_session.h"
#include "tests/wine/radio_pilot.h"
#include "tests/wine/wine_cases.h"

namespace {

const int TERMINATIONS = 30;
const int LONGEST_DELAY_MS = 60;  // several saves' worth, each flushed to the disk
const DWORD START_WAIT_MS = 30000;
const DWORD END_WAIT_MS = 10000;
const int STORED_CHANNEL = 2;
const int STORES_A_CODE = 4;
const UINT32 LOOP_CODES[] = {0x2250, 0x2375};
const UINT32 FINAL_CODE = 0x3675;
const float OLD_SLOTS[] = {float(0x1805), float(0x1810), float(0x1815), float(0x1820)};
const char MEMORY_FILE_NAME[] = "StoredFrequencies.bcd";
// Set by the child once it is about to store; named after the parent.
const char READY_EVENT_PREFIX[] = "TaveloStoreLoopReady-";

std::vector<unsigned char> file_with(UINT32 code) { return file_with_stored(OLD_SLOTS, STORED_CHANNEL, code); }

std::vector<std::string> leftovers() {
    std::vector<std::string> names;
    for (const std::string &name : memory_folder_entries())
        if (name != MEMORY_FILE_NAME) names.push_back(name);
    return names;
}

// Starts this program storing in a loop; waits until it stores.
bool start_storing_child(PROCESS_INFORMATION &child) {
    const unsigned long parent = GetCurrentProcessId();
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event_name(READY_EVENT_PREFIX, parent).c_str());
    bool started = ready && start_this_program(std::string(STORE_IN_A_LOOP_ARGUMENT) + " " +
                                                   std::to_string(parent), child);
    started = started && WaitForSingleObject(ready, START_WAIT_MS) == WAIT_OBJECT_0;
    if (ready) CloseHandle(ready);
    return started;
}

}  // namespace

void store_in_a_loop_for(unsigned long parent) {
    ModuleSession session;
    GaugeInstance *radio = session.place("Com_AR3201");
    if (!radio) return;
    RadioPilot pilot(session.host, *radio);
    pilot.turn_power(1);
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, event_name(READY_EVENT_PREFIX, parent).c_str());
    if (!ready) return;
    SetEvent(ready);
    CloseHandle(ready);
    for (;;)
        for (UINT32 code : LOOP_CODES) CHECK(pilot.store_code(code, STORED_CHANNEL, STORES_A_CODE));
}

void saves_terminated_at_random_moments_leave_a_whole_file() {
    remove_memory_folder();
    ModuleSession session;
    GaugeInstance *radio = session.place("Com_AR3201");  // makes the folder
    if (!radio || !CHECK(write_memory_file(file_of_slots(OLD_SLOTS)))) return;
    std::set<std::vector<unsigned char>> whole{file_of_slots(OLD_SLOTS)};
    for (UINT32 code : LOOP_CODES) whole.insert(file_with(code));

    std::random_device device;
    unsigned seed = device();
    printf("random seed %u\n", seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_ms(0, LONGEST_DELAY_MS);
    int inside_a_save = 0;
    for (int round = 1; round <= TERMINATIONS; ++round) {
        CheckContext context("termination " + std::to_string(round));
        PROCESS_INFORMATION child{};
        if (!CHECK(start_storing_child(child))) return;
        Sleep(static_cast<DWORD>(delay_ms(random)));
        TerminateProcess(child.hProcess, 1);
        CHECK(WaitForSingleObject(child.hProcess, END_WAIT_MS) == WAIT_OBJECT_0);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
        std::vector<unsigned char> bytes = read_memory_file();
        CHECK_EQ(bytes.size(), size_t(16));
        CHECK(whole.count(bytes) == 1);
        size_t left = leftovers().size();
        CHECK(left <= 1);
        if (left) ++inside_a_save;
        if (checks_failed()) return;
    }
    printf("%d terminations, %d inside a save\n", TERMINATIONS, inside_a_save);

    // Set up again, the radio loads the last whole file (the old slots, and
    // any code on the stored channel) and stores once more.
    session.host.set_up(*radio);
    RadioPilot pilot(session.host, *radio);
    pilot.turn_power(1);
    CHECK(pilot.store_code(FINAL_CODE, STORED_CHANNEL));
    std::vector<unsigned char> expected = file_with(FINAL_CODE);
    CHECK(read_memory_file() == expected);
    CHECK_EQ(leftovers().size(), size_t(0));
    session.check_no_host_problems();
}
