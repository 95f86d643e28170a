/*
 * Models what a folder may hold when the power fails during a save, and checks that a loader copes
 * with each outcome. Every recorded operation changes the running state and then appends a copy of
 * it to the list of moments, so each point between operations can be examined afterwards. Data
 * changes wait in their file until that file is synced, while name changes wait in one ordered
 * list until the names are synced; neither sync settles the other. A moment is expanded into
 * folder states by combining the names that may have survived with the contents that may have.
 */
#include "tests/power_cut.h"

#include <gtest/gtest.h>

#include "tests/memory_file_bytes.h"

namespace {

// The bytes of `file` after `change`, whole, or only its first `count`
// bytes, or those as zeros.
std::vector<unsigned char> applied(std::vector<unsigned char> file, bool cut, size_t offset,
                                   const std::vector<unsigned char> &bytes, size_t count, bool zeros) {
    if (cut) {
        file.resize(offset);
        return file;
    }
    // A write beyond the end fills the gap with zeros: 4 bytes written at 8 into a 4-byte file
    // make 12 bytes, with 4 to 7 zero.
    if (file.size() < offset + count) file.resize(offset + count);
    for (size_t i = 0; i < count; ++i) file[offset + i] = zeros ? 0 : bytes[i];
    return file;
}

}  // namespace

// The starting files count as already on disk, names and contents both. The untouched folder is
// the first moment, so the list of moments is never empty.
PowerCutLog::PowerCutLog(const FolderState &start) : start_(start) {
    now_.lasting_names = 0;
    for (const auto &[name, bytes] : start) {
        start_files_[name] = static_cast<int>(now_.files.size());
        now_.files.push_back({bytes, {}});
    }
    moments_.push_back(now_);
}

int PowerCutLog::starting_file(const std::string &name) const {
    auto found = start_files_.find(name);
    return found == start_files_.end() ? -1 : found->second;
}

void PowerCutLog::moment_passed() { moments_.push_back(now_); }

// The number returned is an index into the files, which are never taken out, so it stays good
// after a rename or a removal. The new name is pending until the names are synced, even if the
// file itself is synced before.
int PowerCutLog::make_file(const std::string &name) {
    int file = static_cast<int>(now_.files.size());
    now_.files.push_back({{}, {}});
    now_.names.push_back({NameChange::make, name, "", file});
    changes_.push_back("make " + name);
    moment_passed();
    return file;
}

void PowerCutLog::rename(const std::string &from, const std::string &to) {
    // No file number is recorded; which file moves is looked up when the name changes are
    // replayed.
    now_.names.push_back({NameChange::rename, from, to, -1});
    changes_.push_back("rename " + from + " to " + to);
    moment_passed();
}

void PowerCutLog::remove(const std::string &name) {
    // Only the name goes. The file's contents stay, as a cut may still leave the name in place.
    now_.names.push_back({NameChange::remove, name, "", -1});
    changes_.push_back("remove " + name);
    moment_passed();
}

void PowerCutLog::cut(int file, size_t length) {
    now_.files[file].pending.push_back({true, length, {}});
    changes_.push_back("cut file " + std::to_string(file) + " to " + std::to_string(length));
    moment_passed();
}

void PowerCutLog::write(int file, size_t offset, const std::vector<unsigned char> &bytes) {
    now_.files[file].pending.push_back({false, offset, bytes});
    changes_.push_back("write " + std::to_string(bytes.size()) + " bytes at " + std::to_string(offset) +
                       " of file " + std::to_string(file));
    moment_passed();
}

// Applies the pending changes whole and in the order made, since a later one may overwrite or cut
// an earlier one.
void PowerCutLog::sync_file(int file) {
    File &synced = now_.files[file];
    for (const DataChange &change : synced.pending)
        synced.lasting = applied(synced.lasting, change.cut, change.offset, change.bytes, change.bytes.size(), false);
    synced.pending.clear();
    changes_.push_back("sync file " + std::to_string(file));
    moment_passed();
}

void PowerCutLog::sync_names() {
    now_.lasting_names = now_.names.size();
    changes_.push_back("sync names");
    moment_passed();
}

// For each number of name changes the cut may keep (all that lasted, up to
// all made), the folder's names; then for each file a name leads to, every
// set of its pending changes that may have reached the disk, each whole,
// partly or as zeros.
void PowerCutLog::add_states_of(const Moment &moment, std::set<FolderState> &states) const {
    // Name changes survive in order, never a later one without those before it. With three made
    // and one lasting, the folder is built with one, two and three of them.
    for (size_t kept = moment.lasting_names; kept <= moment.names.size(); ++kept) {
        std::map<std::string, int> names = start_files_;
        for (size_t i = 0; i < kept; ++i) {
            const NameChange &change = moment.names[i];
            if (change.kind == NameChange::make) {
                names[change.name] = change.file;
            } else if (change.kind == NameChange::rename) {
                auto from = names.find(change.name);
                // A rename whose source is not there changes nothing, and the target keeps its
                // file.
                if (from == names.end()) continue;
                int file = from->second;
                names.erase(from);
                // A file that already had the target name loses it here, which is how a replacing
                // rename drops the old contents.
                names[change.to] = file;
            } else {
                names.erase(change.name);
            }
        }
        // Starts from one empty folder so that there is something to extend; with no names left,
        // that empty folder is itself the state added.
        std::vector<FolderState> partial{FolderState{}};
        for (const auto &[name, file] : names) {
            std::set<std::vector<unsigned char>> contents{moment.files[file].lasting};
            for (const DataChange &change : moment.files[file].pending) {
                // Starting from the earlier contents keeps the case where this change never
                // reached the disk. A 4-byte write turns one content into at most nine: without
                // it, and 1 to 4 bytes as written or as zeros. A second such write makes at most
                // 81, so saves under test need to stay small.
                std::set<std::vector<unsigned char>> next = contents;
                for (const std::vector<unsigned char> &before : contents) {
                    if (change.cut) {
                        // A cut happens completely or not at all, so it adds one outcome for each
                        // content.
                        next.insert(applied(before, true, change.offset, {}, 0, false));
                        continue;
                    }
                    for (size_t count = 1; count <= change.bytes.size(); ++count)
                        for (bool zeros : {false, true})
                            next.insert(applied(before, false, change.offset, change.bytes, count, zeros));
                }
                contents = std::move(next);
            }
            // Pairs every state so far with every content of this file: three contents of one file
            // and nine of another give 27 states.
            std::vector<FolderState> grown;
            for (const FolderState &state : partial)
                for (const std::vector<unsigned char> &bytes : contents) {
                    FolderState with = state;
                    with[name] = bytes;
                    grown.push_back(std::move(with));
                }
            partial = std::move(grown);
        }
        states.insert(partial.begin(), partial.end());
    }
}

std::set<FolderState> PowerCutLog::states_of_any_cut() const {
    std::set<FolderState> states;
    for (const Moment &moment : moments_) add_states_of(moment, states);
    return states;
}

// What a cut may leave once the last operation has returned; changes not synced by then still
// count as uncertain.
std::set<FolderState> PowerCutLog::states_after_the_last_change() const {
    std::set<FolderState> states;
    add_states_of(moments_.back(), states);
    return states;
}

// Loads each distinct state once, then hands what was found to the next store, in that order. The
// result is the number of states tried.
size_t check_every_cut(const PowerCutLog &log, const std::vector<uint32_t> &old_memories,
                       const std::vector<uint32_t> &new_memories,
                       const std::function<std::vector<uint32_t>(const FolderState &state)> &load,
                       const std::function<void(const std::vector<uint32_t> &found)> &store_next) {
    std::string changes;
    for (const std::string &change : log.changes()) changes += "\n  " + change;
    SCOPED_TRACE("the save's changes:" + changes);
    const std::set<FolderState> after_return = log.states_after_the_last_change();
    const std::set<FolderState> states = log.states_of_any_cut();
    for (const FolderState &state : states) {
        std::string names;
        for (const auto &[name, bytes] : state) names += " " + name + " (" + std::to_string(bytes.size()) + " bytes)";
        SCOPED_TRACE("a cut leaving" + names);
        const std::vector<uint32_t> found = load(state);
        EXPECT_TRUE(found == old_memories || found == new_memories)
            << "found " << testing::PrintToString(found) << ", neither the old nor the new memories";
        // A state that is also possible after the last change must give the new memories, even if
        // an earlier moment could leave it too.
        if (after_return.count(state)) EXPECT_EQ(found, new_memories) << "the save had returned: the new memories";
        // The expectations above do not return, so this runs for a state that failed them as well.
        store_next(found);
    }
    return states.size();
}

std::vector<unsigned char> memory_file_of(const std::vector<uint32_t> &codes) {
    std::vector<float> slots;
    // A float holds whole numbers exactly up to 16777216; a larger code may be rounded.
    for (uint32_t code : codes) slots.push_back(float(code));
    return file_bytes_of_slots(slots);
}

std::vector<uint32_t> with_stored(std::vector<uint32_t> codes, int channel, uint32_t code) {
    // Channels count from 1, so channel 1 is the first code; the channel must lie between 1 and
    // the number of codes. The list is a copy, and the caller's stays as it was.
    codes[channel - 1] = code;
    return codes;
}
