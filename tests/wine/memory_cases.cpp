// The memory file across two processes, with the real Windows file
// functions: one process tunes 118.00 at position 0, turns to channel 3 and
// stores; the next loads the DLL afresh and finds the memory again in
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

// Slots 1 to 4 as little-endian single-precision floats.
const unsigned char STORED_FILE[] = {
    0x00, 0x00, 0x04, 0x46,  // slot 1: 8448.0, code 0x2100, 121.00
    0x00, 0x00, 0x04, 0x46,  // slot 2: 8448.0, code 0x2100, 121.00
    0x00, 0x00, 0xC0, 0x45,  // slot 3: 6144.0, code 0x1800, 118.00 as stored
    0x00, 0x88, 0x14, 0x46,  // slot 4: 9506.0, code 0x2522, 125.22
};

struct ChannelMemory {
    int channel;
    UINT32 code;
};

const ChannelMemory RELOADED_MEMORIES[] = {
    {3, 0x1800},
    {1, 0x2100},
    {2, 0x2100},
    {4, 0x2522},
};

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
    CHECK(pilot.select(0));
    CHECK_EQ(com.code(), 0x2150u);
    pilot.turn_outer_knob(-3);
    pilot.turn_inner_knob(-10);
    CHECK_EQ(com.code(), 0x1800u);  // 118.00
    CHECK(pilot.select(3));
    CHECK_EQ(com.code(), 0x2162u);  // channel 3's memory, 121.62

    size_t mark = session.host.key_events().size();
    pilot.press_store();
    CHECK_EQ(events_since(session.host, mark), std::string("65707=0x1800"));
    CHECK_EQ(com.code(), 0x1800u);
    CHECK_EQ(read_memory_file().size(), sizeof STORED_FILE);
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
    for (const ChannelMemory &memory : RELOADED_MEMORIES) {
        CheckContext context("channel " + std::to_string(memory.channel));
        CHECK(pilot.select(memory.channel));
        CHECK_EQ(session.host.com_radio().code(), memory.code);
    }
    CHECK_EQ(hex_bytes(read_memory_file()), hex_bytes(expected));  // loading leaves it be
    session.check_no_host_problems();
}
