// The memory file across two processes, with the real Windows file
// functions: one process tunes at position 0, turns to a channel and stores,
// three times; the next loads the DLL afresh and finds the memories again in
// %userprofile%\FSX Tavelo\StoredFrequencies.bcd. CTest runs the two in
// this order, each in a process of its own.
#include <stdio.h>

#include <string>
#include <vector>

#include "tests/wine/check.h"
#include "tests/wine/memory_file.h"
#include "tests/wine/module_session.h"
#include "tests/wine/radio_pilot.h"
#include "tests/wine/wine_cases.h"

namespace {

const char MEMORY_FILE_NAME[] = "StoredFrequencies.bcd";

// What the first process stores, each tuned at position 0: 118.00 on
// channel 3, and on channels 2 and 4 frequencies whose floats hold the bytes
// 0x0A and 0x1A, which a file opened in text mode would change. Channel 1
// keeps the memory the radio comes with.
struct StoredMemory {
    int channel;
    UINT32 code;
};

const StoredMemory STORES[] = {
    {3, 0x1800},  // 118.00
    {2, 0x2280},  // 122.80
    {4, 0x2680},  // 126.80
};

// Slots 1 to 4 as little-endian single-precision floats.
const unsigned char STORED_FILE[] = {
    0x00, 0x00, 0x04, 0x46,  // slot 1: 8448.0, code 0x2100, 121.00 as it came
    0x00, 0x00, 0x0A, 0x46,  // slot 2: 8832.0, code 0x2280, 122.80
    0x00, 0x00, 0xC0, 0x45,  // slot 3: 6144.0, code 0x1800, 118.00
    0x00, 0x00, 0x1A, 0x46,  // slot 4: 9856.0, code 0x2680, 126.80
};

const StoredMemory RELOADED_MEMORIES[] = {
    {3, 0x1800},
    {1, 0x2100},
    {2, 0x2280},
    {4, 0x2680},
};

std::string set_event(UINT32 code) {
    char event[32];
    snprintf(event, sizeof event, "%u=0x%X", static_cast<unsigned>(KEY_COM_RADIO_SET),
             static_cast<unsigned>(code));
    return event;
}

std::string hex_bytes(const std::vector<unsigned char> &bytes) {
    std::string written;
    for (unsigned char byte : bytes) {
        char pair[4];
        snprintf(pair, sizeof pair, "%02X ", byte);
        written += pair;
    }
    return written;
}

std::string joined(const std::vector<std::string> &names) {
    std::string written;
    for (const std::string &name : names) written += (written.empty() ? "" : ", ") + name;
    return written;
}

}  // namespace

void store_memory_tuned_at_position_0() {
    remove_memory_folder();
    if (!CHECK(!is_folder(memory_folder_path()))) return;
    ModuleSession session;
    GaugeInstance *radio = session.place("Com_AR3201");
    if (!radio) return;
    CHECK(is_folder(memory_folder_path()));  // made by the set-up's load
    CHECK_EQ(joined(memory_folder_entries()), std::string());

    RadioPilot pilot(session.host, *radio);
    ComRadioModel &com = session.host.com_radio();
    pilot.turn_power(1);
    for (const StoredMemory &store : STORES) {
        CheckContext context("storing " + set_event(store.code) + " on channel " +
                             std::to_string(store.channel));
        CHECK(pilot.select(0));
        pilot.tune(store.code);
        CHECK_EQ(com.code(), store.code);
        CHECK(pilot.select(store.channel));
        size_t mark = session.host.key_events().size();
        pilot.press_store();
        CHECK_EQ(events_since(session.host, mark), set_event(store.code));
        CHECK_EQ(read_memory_file().size(), sizeof STORED_FILE);
    }
    session.check_no_host_problems();
}

void memory_comes_back_in_a_new_process() {
    std::vector<unsigned char> expected(STORED_FILE, STORED_FILE + sizeof STORED_FILE);
    CHECK_EQ(hex_bytes(read_memory_file()), hex_bytes(expected));
    CHECK_EQ(joined(memory_folder_entries()), std::string(MEMORY_FILE_NAME));

    ModuleSession session;
    GaugeInstance *radio = session.place("Com_AR3201");
    if (!radio) return;
    RadioPilot pilot(session.host, *radio);
    for (const StoredMemory &memory : RELOADED_MEMORIES) {
        CheckContext context("channel " + std::to_string(memory.channel));
        CHECK(pilot.select(memory.channel));
        CHECK_EQ(session.host.com_radio().code(), memory.code);
    }
    CHECK_EQ(hex_bytes(read_memory_file()), hex_bytes(expected));  // loading leaves it be
    session.check_no_host_problems();
}
