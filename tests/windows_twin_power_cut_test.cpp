// A power cut at any moment of a save made by the Windows twin of the
// memory file's calls (kernel/windows/kernel.h), worked through natively:
// the module's loading and saving and that twin are built here as they are
// for the DLL, over a file system in memory with the Windows calls'
// results (tests/windows_twin/), which records each CreateFileA with its
// share modes, SetEndOfFile, WriteFile, FlushFileBuffers, MoveFileExA and
// DeleteFileA. From the changes every state a cut can leave under NTFS's
// rules (tests/power_cut.h) is built, and the twin's own loading finds in
// each the old memories or the new ones, whole; once the save has
// returned, the new ones; and its next save lands, leaving nothing beside
// the file. The Wine suite runs the same code against the real calls, but
// no cut of the power.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "radio/radio_state.h"
#include "radio/stored_frequencies.h"
#include "tests/power_cut.h"
#include "tests/windows_twin/recording_windows.h"

// The radio's slots, which the module's radio state holds in the DLL.
float channel_frequencies[CHANNEL_COUNT];

namespace {

const char PROFILE[] = "C:\\Users\\pilot";
const char FOLDER[] = "C:\\Users\\pilot\\FSX Tavelo";
const char FILE_NAME[] = "StoredFrequencies.bcd";
std::string in_folder(const std::string &name) { return std::string(FOLDER) + "\\" + name; }

// The profile and its memory folder holding `state`, and the radio as it
// comes, set up: the memories it loads.
std::vector<uint32_t> set_up_on(const FolderState &state) {
    windows_twin::reset(PROFILE);
    windows_twin::make_folder("C:");
    windows_twin::make_folder("C:\\Users");
    windows_twin::make_folder(PROFILE);
    windows_twin::make_folder(FOLDER);
    for (const auto &[name, bytes] : state) windows_twin::put_file(in_folder(name), bytes);
    frequency_file_path[0] = '\0';
    for (int slot = 1; slot < CHANNEL_COUNT; ++slot) channel_frequencies[slot] = float(BUILT_IN[slot - 1]);
    load_stored_frequencies();
    std::vector<uint32_t> codes;
    for (int slot = 1; slot < CHANNEL_COUNT; ++slot) codes.push_back(static_cast<uint32_t>(channel_frequencies[slot]));
    return codes;
}

// A store: the slot takes the code and the memories are saved.
void store(int channel, uint32_t code) {
    channel_frequencies[channel] = float(code);
    save_stored_frequencies();
}

struct Start {
    const char *name;
    FolderState folder;
};

TEST(WindowsTwinPowerCutTest, EveryStateACutCanLeaveLoadsTheOldMemoriesOrTheNewOnesWhole) {
    const Start STARTS[] = {
        {"the old memories in the file", {{FILE_NAME, memory_file_of(OLD)}}},
        {"no memory file yet", {}},
        {"a crashed save's leftover at the first temporary name",
         {{FILE_NAME, memory_file_of(OLD)}, {"StoredFrequencies.n00", {9, 9, 9, 9, 9, 9, 9, 9}}}},
        {"a crashed save's leftover at another temporary name",
         {{FILE_NAME, memory_file_of(OLD)}, {"StoredFrequencies.n05", {7, 7, 7, 7}}}},
    };
    for (const Start &start : STARTS) {
        SCOPED_TRACE(start.name);
        const std::vector<uint32_t> old_memories = start.folder.count(FILE_NAME) ? OLD : BUILT_IN;
        const std::vector<uint32_t> new_memories = with_stored(old_memories, STORED_CHANNEL, STORED_CODE);
        ASSERT_EQ(set_up_on(start.folder), old_memories);
        PowerCutLog log(windows_twin::folder_state(FOLDER));
        windows_twin::record_changes(FOLDER, &log);
        const size_t calls_before = windows_twin::calls().size();
        store(STORED_CHANNEL, STORED_CODE);
        windows_twin::record_changes(FOLDER, nullptr);
        std::string trace;
        for (size_t i = calls_before; i < windows_twin::calls().size(); ++i) trace += "\n  " + windows_twin::calls()[i];
        SCOPED_TRACE("the save's calls:" + trace);
        ASSERT_EQ(windows_twin::folder_state(FOLDER), (FolderState{{FILE_NAME, memory_file_of(new_memories)}}))
            << "the save lands and leaves nothing beside the file";
        EXPECT_FALSE(windows_twin::handles_open());

        const size_t states = check_every_cut(
            log, old_memories, new_memories, set_up_on, [](const std::vector<uint32_t> &found) {
                store(1, NEXT_CODE);
                EXPECT_EQ(windows_twin::folder_state(FOLDER),
                          (FolderState{{FILE_NAME, memory_file_of(with_stored(found, 1, NEXT_CODE))}}))
                    << "the next save lands and leaves nothing beside the file";
            });
        std::printf("%s: %zu changes, %zu states a power cut can leave\n", start.name, log.changes().size(), states);
    }
}

}  // namespace
