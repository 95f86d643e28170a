/*
 * Converts between frequency codes and the bytes of the memory file, and explains in words why a
 * store under a profile folder would fail or behave unexpectedly. The checks share
 * folder_stores_write_in, which picks the folder whose permissions matter, and report through
 * strings where empty means nothing to say. Reading goes from path to bytes to floats to text or
 * code; writing goes from codes to bytes to an atomic replacement of the file.
 */
#include "bench/memory_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "bench/key_event_names.h"
#include "bench/output_file.h"
#include "bench/scenario/scenario_words.h"
#include "kernel.h"
#include "radio/stored_frequencies.h"

std::string memory_file_path(const std::string &profile_folder) {
    return profile_folder + "/FSX Tavelo/StoredFrequencies.bcd";
}

// The characters of `text` read as UTF-8: every byte but the continuation
// bytes (10xxxxxx) begins one.
static size_t utf8_characters(const std::string &text) {
    // For "é", bytes C3 A9, C3 counts and A9 does not, so the result is 1.
    size_t characters = 0;
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80) ++characters;
    return characters;
}

std::string profile_path_too_long(const std::string &profile_folder) {
    const size_t bytes = profile_folder.size();
    if (bytes <= PROFILE_PATH_MAX_CHARS) return std::string();
    const size_t characters = utf8_characters(profile_folder);
    const std::string limit = std::to_string(PROFILE_PATH_MAX_CHARS);
    // Equal counts mean that no character takes more than one byte, so a single number describes
    // the path.
    if (characters == bytes)
        return "the profile path is " + std::to_string(bytes) +
               " characters; the radio keeps its memories only under a path of at most " + limit;
    return "the profile path is " + std::to_string(bytes) + " bytes (" + std::to_string(characters) +
           " characters); the radio keeps its memories only under a path of at most " + limit + " bytes";
}

namespace {

// The folder a store writes in: FSX Tavelo, or the profile while that is
// missing (the store makes it there); empty when FSX Tavelo is no folder.
std::string folder_stores_write_in(const std::string &profile_folder) {
    const std::string file = memory_file_path(profile_folder);
    const std::string folder = file.substr(0, file.rfind('/'));
    struct stat info {};
    // A failed stat counts as missing, whatever its reason; the permission check on the profile
    // then decides.
    if (stat(folder.c_str(), &info) != 0) return profile_folder;
    return S_ISDIR(info.st_mode) ? folder : "";
}

}  // namespace

std::string profile_permission_problem(const std::string &profile_folder) {
    std::string writable = folder_stores_write_in(profile_folder);
    if (writable.empty()) return std::string();
    int reason = 0;
    std::string problem = folder_write_problem(writable, reason);
    // Other reasons, such as a profile folder that does not exist, are left to
    // why_stores_cannot_be_kept, which reports any of them.
    return reason == EACCES || reason == EPERM || reason == EROFS ? problem : std::string();
}

std::string memory_file_link_warning(const std::string &profile_folder) {
    const std::string file = memory_file_path(profile_folder);
    struct stat info {};
    // lstat looks at the link itself; stat would follow it and never show a link.
    if (lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::string();
    std::error_code unreadable;
    std::filesystem::path leads_to = std::filesystem::read_symlink(file, unreadable);
    // A relative target counts from the link's own folder, not from the working directory:
    // "../a.bcd" in P/FSX Tavelo becomes P/a.bcd. When the link could not be read, this path goes
    // unused and the wording below names no target.
    if (leads_to.is_relative()) leads_to = (std::filesystem::path(file).parent_path() / leads_to).lexically_normal();
    const std::string target = leads_to.string();
    const std::string link = unreadable ? " is a symbolic link" : " is a symbolic link to " + target;
    const std::string left = unreadable ? "the file it leads to" : target;
    return "the memory file " + file + link + ": the radio loads what it leads to, but the first store puts a "
           "regular file in the link's place and leaves " + left + " as it was";
}

// The first obstacle found is the one returned: path length, then the folder, then what stands at
// the file's path. A missing file is no obstacle, since a store creates it.
std::string why_stores_cannot_be_kept(const std::string &profile_folder) {
    std::string too_long = profile_path_too_long(profile_folder);
    if (!too_long.empty()) return too_long;
    const std::string file = memory_file_path(profile_folder);
    struct stat info {};
    std::string writable = folder_stores_write_in(profile_folder);
    if (writable.empty()) return file.substr(0, file.rfind('/')) + " is not a folder";
    int reason = 0;
    if (std::string problem = folder_write_problem(writable, reason); !problem.empty()) return problem;
    // A symbolic link passes, even one that leads nowhere, because a store replaces the link
    // itself; memory_file_link_warning covers that case.
    if (lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        return file + " is not a regular file";
    return std::string();
}

// Through the kernel's own opening of the file, which never waits and takes
// only a regular file: what the bench reads is what the radio would.
std::vector<unsigned char> read_memory_file(const std::string &path) {
    FILE *file = open_file_for_reading(path.c_str());
    if (!file) return {};
    std::vector<unsigned char> bytes(MEMORY_FILE_BYTES);
    // Shrinks to what was really read, so a short file gives fewer bytes instead of zeros that
    // would pass for slots. Bytes past MEMORY_FILE_BYTES are never read.
    bytes.resize(fread(bytes.data(), 1, bytes.size(), file));
    fclose(file);
    return bytes;
}

std::vector<float> memory_slots(const std::vector<unsigned char> &bytes) {
    std::vector<float> slots;
    // An incomplete slot at the end is dropped: with 4-byte slots, 10 bytes give two slots, as the
    // third would need 12.
    for (size_t offset = 0; offset + SLOT_BYTES <= bytes.size() && slots.size() < size_t(MEMORY_CHANNELS);
         offset += SLOT_BYTES) {
        // Built from the lowest byte up, so the result does not depend on the machine's byte
        // order: 00 00 80 3F becomes 0x3F800000, which is 1.0.
        uint32_t bits = 0;
        for (size_t i = 0; i < SLOT_BYTES; ++i)
            bits |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
        float slot;
        // Copies the bit pattern; a cast would convert the integer's value instead.
        std::memcpy(&slot, &bits, sizeof slot);
        slots.push_back(slot);
    }
    return slots;
}

std::vector<unsigned char> memory_file_bytes(const std::vector<uint32_t> &codes) {
    std::vector<unsigned char> bytes;
    for (uint32_t code : codes) {
        // The code is stored by value, not as raw bits: code 1 becomes 1.0 and is written as 00 00
        // 80 3F, the reverse of memory_slots.
        float slot = static_cast<float>(code);
        uint32_t bits = 0;
        std::memcpy(&bits, &slot, sizeof bits);
        for (size_t i = 0; i < SLOT_BYTES; ++i)
            bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
    return bytes;
}

bool write_memory_file(const std::string &profile_folder, const std::vector<uint32_t> &codes,
                       std::string &error) {
    const std::string path = memory_file_path(profile_folder);
    if (codes.empty()) {
        // A file that is already absent is what the caller wanted, so ENOENT is success.
        if (std::remove(path.c_str()) == 0 || errno == ENOENT) return true;
        error = "cannot remove " + path + ": " + std::strerror(errno);
        return false;
    }
    bool created = false;
    // The folder has to exist first, because the temporary file is made inside it. The step that
    // fails fills in `error`, and a failed first step skips the second.
    return make_output_folder(path.substr(0, path.rfind('/')), created, error) &&
           write_file_atomically(path, memory_file_bytes(codes), error);
}

std::string slot_frequency_text(float slot) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // range also keeps the cast below defined.
    if (!(slot >= 0 && slot <= 0xFFFF)) return "";
    return frequency_code_text(static_cast<UINT32>(slot));
}

bool slot_frequency_code(float slot, uint32_t &code) {
    std::string text = slot_frequency_text(slot);
    // The text drops any fraction, so the code read back is compared with the slot: 10.5 can never
    // equal a whole code and is refused.
    return !text.empty() && read_com_frequency(text, code) && static_cast<float>(code) == slot;
}
