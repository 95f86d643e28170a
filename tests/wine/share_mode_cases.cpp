// The sharing that holds a save's temporary file, with the real Windows
// calls: while one save holds a temporary name, no second writer opens it
// (ERROR_SHARING_VIOLATION) and a store takes the next name, leaving the
// held file as it is; and two radios in two processes storing into one
// profile at once never leave a file that is not one whole save's, nor
// lose a store.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "kernel.h"
#include "tests/wine/check.h"
#include "tests/wine/child_program.h"
#include "tests/wine/memory_file.h"
#include "tests/wine/module_session.h"
#include "tests/wine/radio_pilot.h"
#include "tests/wine/wine_cases.h"

namespace {

const size_t MEMORY_FILE_BYTES = 16;
// Codes no radio below ever stores (see code_of_store): a radio's save holds
// its own channel's new code and the others' old ones, so the file of one
// radio's store is then never the same bytes as a file of the other radio.
const float OLD_SLOTS[] = {float(0x2205), float(0x2210), float(0x2215), float(0x2220)};
const UINT32 STORED_CODE = 0x3000;
const int STORED_CHANNEL = 2;
const char HELD_BYTES[] = "held";
// Each radio stores this often, on a channel of its own, a new code each time.
const int STORES_OF_EACH_RADIO = 40;
const int RADIO_CHANNELS[] = {3, 4};
const DWORD START_WAIT_MS = 30000;
const DWORD END_WAIT_MS = 60000;
const DWORD READ_PACE_MS = 1;  // between two reads of the file while the radios store
// Set by the parent once both radios are placed and waiting; named after it.
const char GO_EVENT_PREFIX[] = "TaveloTwoRadiosGo-";
const char READY_EVENT_PREFIX[] = "TaveloTwoRadiosReady-";

// The file a radio that loaded OLD_SLOTS writes after storing `code` in
// `channel`.
std::vector<unsigned char> file_with(int channel, UINT32 code) { return file_with_stored(OLD_SLOTS, channel, code); }

// The code of a radio's store number `index` (0 first).
UINT32 code_of_store(int index) { return 0x1800u + UINT32(index / 10) * 0x10u + UINT32(index % 10); }

std::string temporary_path(int index) {
    char name[32];
    snprintf(name, sizeof name, "\\StoredFrequencies.n%02d", index);
    return memory_folder_path() + name;
}

// The bytes at `path`, read with every kind of sharing, so that the read
// never stands in a save's way; empty when it cannot be opened.
std::vector<unsigned char> read_shared(const std::string &path) {
    std::vector<unsigned char> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    unsigned char chunk[64];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    CloseHandle(file);
    return bytes;
}

}  // namespace

void a_held_temporary_file_refuses_a_second_writer() {
    remove_memory_folder();
    ModuleSession session;
    GaugeInstance *radio = session.place("Com_AR3201");  // makes the folder
    if (!radio || !CHECK(write_memory_file(file_of_slots(OLD_SLOTS)))) return;
    session.host.set_up(*radio);  // loads the file

    // A save holds the first temporary name, as the module's save does.
    FILE *held = open_temporary_file(temporary_path(0).c_str(), MEMORY_FILE_BYTES);
    if (!CHECK(held != nullptr)) return;
    CHECK(fwrite(HELD_BYTES, sizeof HELD_BYTES - 1, 1, held) == 1 && fflush(held) == 0);

    HANDLE second = CreateFileA(temporary_path(0).c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD refusal = GetLastError();
    CHECK(second == INVALID_HANDLE_VALUE);
    CHECK_EQ(refusal, DWORD(ERROR_SHARING_VIOLATION));
    if (second != INVALID_HANDLE_VALUE) CloseHandle(second);
    CHECK(open_temporary_file(temporary_path(0).c_str(), MEMORY_FILE_BYTES) == nullptr);

    // A store meanwhile takes the next name and lands; the held file stays.
    RadioPilot pilot(session.host, *radio);
    pilot.turn_power(1);
    CHECK(pilot.store_code(STORED_CODE, STORED_CHANNEL));
    CHECK(read_shared(memory_file_path()) == file_with(STORED_CHANNEL, STORED_CODE));
    CHECK(read_shared(temporary_path(0)) == std::vector<unsigned char>(HELD_BYTES, HELD_BYTES + 4));
    fclose(held);
    session.check_no_host_problems();
}

// Stores on `channel`, a new code each time, once the parent says go; exits
// with the number of stores it saw lost: the file holding this radio's
// earlier store after a later one.
void store_beside_another_radio(unsigned long parent, int channel) {
    ModuleSession session;
    GaugeInstance *radio = session.place("Com_AR3201");
    if (!radio) exit(100);
    RadioPilot pilot(session.host, *radio);
    pilot.turn_power(1);
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, event_name(READY_EVENT_PREFIX, parent, channel).c_str());
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, event_name(GO_EVENT_PREFIX, parent).c_str());
    if (!ready || !go) exit(101);
    SetEvent(ready);
    if (WaitForSingleObject(go, START_WAIT_MS) != WAIT_OBJECT_0) exit(102);
    int lost = 0;
    for (int index = 0; index < STORES_OF_EACH_RADIO; ++index) {
        CHECK(pilot.store_code(code_of_store(index), channel));
        std::vector<unsigned char> now = read_shared(memory_file_path());
        for (int earlier = 0; earlier < index; ++earlier)
            if (now == file_with(channel, code_of_store(earlier))) {
                printf("store %d on channel %d lost: the file holds store %d\n", index, channel, earlier);
                ++lost;
            }
    }
    fflush(stdout);
    exit(checks_failed() + lost);
}

void two_radios_storing_at_once_lose_nothing_and_mix_nothing() {
    remove_memory_folder();
    {
        ModuleSession session;
        if (!session.place("Com_AR3201") || !CHECK(write_memory_file(file_of_slots(OLD_SLOTS)))) return;
    }
    std::set<std::vector<unsigned char>> whole{file_of_slots(OLD_SLOTS)};
    for (int channel : RADIO_CHANNELS)
        for (int index = 0; index < STORES_OF_EACH_RADIO; ++index) whole.insert(file_with(channel, code_of_store(index)));
    // Each radio tells its own earlier store in the file from the other's
    // save only while no two saves write the same bytes.
    CHECK_EQ(whole.size(), size_t(1 + 2 * STORES_OF_EACH_RADIO));

    const unsigned long parent = GetCurrentProcessId();
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, event_name(GO_EVENT_PREFIX, parent).c_str());
    std::vector<PROCESS_INFORMATION> radios;
    std::vector<HANDLE> ready_events;
    for (int channel : RADIO_CHANNELS) {
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event_name(READY_EVENT_PREFIX, parent, channel).c_str());
        std::string arguments = std::string(STORE_BESIDE_ANOTHER_ARGUMENT) + " " + std::to_string(parent) +
                                " " + std::to_string(channel);
        PROCESS_INFORMATION child{};
        if (!CHECK(go && ready && start_this_program(arguments, child))) return;
        radios.push_back(child);
        ready_events.push_back(ready);
    }
    for (HANDLE ready : ready_events) CHECK(WaitForSingleObject(ready, START_WAIT_MS) == WAIT_OBJECT_0);
    SetEvent(go);

    // The file is read all along, between short waits for both radios to end.
    HANDLE processes[] = {radios[0].hProcess, radios[1].hProcess};
    int reads = 0, not_whole = 0;
    const DWORD started_ms = GetTickCount();
    DWORD ended = WAIT_TIMEOUT;
    do {
        std::vector<unsigned char> bytes = read_shared(memory_file_path());
        ++reads;
        if (!whole.count(bytes)) ++not_whole;
        ended = WaitForMultipleObjects(2, processes, TRUE, READ_PACE_MS);
    } while (ended == WAIT_TIMEOUT && GetTickCount() - started_ms < END_WAIT_MS);
    CHECK(ended != WAIT_TIMEOUT);  // both radios ended
    CHECK_EQ(not_whole, 0);
    for (size_t i = 0; i < radios.size(); ++i) {
        CheckContext context("the radio on channel " + std::to_string(RADIO_CHANNELS[i]));
        DWORD status = 1;
        GetExitCodeProcess(radios[i].hProcess, &status);
        CHECK_EQ(status, DWORD(0));
        CloseHandle(radios[i].hThread);
        CloseHandle(radios[i].hProcess);
        CloseHandle(ready_events[i]);
    }
    CloseHandle(go);
    printf("%d reads of the file while two radios stored %d times each\n", reads, STORES_OF_EACH_RADIO);
    std::vector<unsigned char> last = read_shared(memory_file_path());
    CHECK(last == file_with(RADIO_CHANNELS[0], code_of_store(STORES_OF_EACH_RADIO - 1)) ||
          last == file_with(RADIO_CHANNELS[1], code_of_store(STORES_OF_EACH_RADIO - 1)));
    std::vector<std::string> names = memory_folder_entries();
    CHECK_EQ(names.size(), size_t(1));
}
