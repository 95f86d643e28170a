// What a power cut can leave of one folder, worked out from the changes a
// save made to it, in order, under the rules of a journalling file system
// (docs/memory-file.md states them for each platform):
// - A file's bytes last once the file is synced. Bytes written or cut
//   since may each be lost, partly written, or read back as zeros where
//   the file's size grew and its data did not reach the disk; any of them
//   may reach the disk without the ones before.
// - Names (a file made, renamed, removed) change in the journal's order:
//   a cut keeps the changes up to some point. Those before the last
//   synchronisation of names last.
// - What lasted stays.
// Each platform's recorder turns its own calls into these changes, and
// says which call synchronises the names: natively an fsync of the folder,
// on Windows a MoveFileExA with MOVEFILE_WRITE_THROUGH once it returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The folder's names and the bytes each holds.
using FolderState = std::map<std::string, std::vector<unsigned char>>;

class PowerCutLog {
public:
    // The folder before the first change; all of it lasting.
    explicit PowerCutLog(const FolderState &start);

    // The file a name of the starting folder leads to; -1 for none.
    int starting_file(const std::string &name) const;

    // A file made under `name`; its number.
    int make_file(const std::string &name);
    void rename(const std::string &from, const std::string &to);
    void remove(const std::string &name);
    void cut(int file, size_t length);
    void write(int file, size_t offset, const std::vector<unsigned char> &bytes);
    // The file's bytes and size last from now on.
    void sync_file(int file);
    // Every change of names so far lasts from now on.
    void sync_names();

    // The changes as recorded, one line each, for a message.
    const std::vector<std::string> &changes() const { return changes_; }

    // Every state a cut at any moment of the changes can leave: before the
    // first, between any two, after the last.
    std::set<FolderState> states_of_any_cut() const;
    // Every state a cut after the last change can leave.
    std::set<FolderState> states_after_the_last_change() const;

private:
    struct NameChange {
        enum Kind { make, rename, remove } kind;
        std::string name;
        std::string to;
        int file;
    };
    struct DataChange {
        bool cut;  // else a write
        size_t offset;  // the length a cut leaves
        std::vector<unsigned char> bytes;
    };
    struct File {
        std::vector<unsigned char> lasting;
        std::vector<DataChange> pending;
    };
    struct Moment {
        std::vector<NameChange> names;
        size_t lasting_names;
        std::vector<File> files;
    };

    void add_states_of(const Moment &moment, std::set<FolderState> &states) const;
    void moment_passed();

    FolderState start_;
    std::map<std::string, int> start_files_;
    Moment now_;
    std::vector<Moment> moments_;
    std::vector<std::string> changes_;
};

// Loads every state a cut at any moment of `log` can leave, with `load`,
// which sets up a radio on that state and gives the four memories it
// finds, and checks them: the old memories or the new ones, whole, and the
// new ones in every state the save leaves once it has returned. Then
// `store_next` stores once more on the radio that found `found` and checks
// that store. The number of states.
size_t check_every_cut(const PowerCutLog &log, const std::vector<uint32_t> &old_memories,
                       const std::vector<uint32_t> &new_memories,
                       const std::function<std::vector<uint32_t>(const FolderState &state)> &load,
                       const std::function<void(const std::vector<uint32_t> &found)> &store_next);

// What the power-cut tests store: the memories of the file there before,
// or the radio's built-in ones where there is none yet; STORED_CODE into
// STORED_CHANNEL; and once the cut's state is loaded, NEXT_CODE into
// channel 1.
inline constexpr uint32_t STORED_CODE = 0x3000;
inline constexpr int STORED_CHANNEL = 2;
inline constexpr uint32_t NEXT_CODE = 0x2900;
inline const std::vector<uint32_t> BUILT_IN = {0x2100, 0x2100, 0x2162, 0x2522};
inline const std::vector<uint32_t> OLD = {0x1805, 0x1810, 0x1815, 0x1820};

// The memory file's bytes for slots holding `codes`, channel 1 first.
std::vector<unsigned char> memory_file_of(const std::vector<uint32_t> &codes);
// `codes` with `code` in `channel` (1 to 4).
std::vector<uint32_t> with_stored(std::vector<uint32_t> codes, int channel, uint32_t code);
