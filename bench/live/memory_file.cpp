/*
 * Finds and reads the file of four stored frequencies. Reading gives the raw bytes and a separate
 * step turns bytes into floats, so bytes already held can be decoded without the disk.
 */
#include "bench/live/memory_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

constexpr size_t SLOT_COUNT = 4;
constexpr size_t SLOT_BYTES = 4;

}  // namespace

std::string memory_file_path(const std::string &profile_folder) {
    return profile_folder + "/FSX Tavelo/StoredFrequencies.bcd";
}

std::vector<unsigned char> read_memory_file(const std::string &path) {
    std::vector<unsigned char> bytes(SLOT_COUNT * SLOT_BYTES);
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    file.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short file keeps only the bytes really read, with no zero padding after them.
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

std::vector<float> memory_slots(const std::vector<unsigned char> &bytes) {
    std::vector<float> slots;
    // Takes whole slots only: 10 bytes give two floats and the last two bytes are ignored.
    for (size_t offset = 0; offset + SLOT_BYTES <= bytes.size() && slots.size() < SLOT_COUNT;
         offset += SLOT_BYTES) {
        uint32_t bits = 0;
        for (size_t i = 0; i < SLOT_BYTES; ++i)
            bits |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
        float slot;
        std::memcpy(&slot, &bits, sizeof slot);
        slots.push_back(slot);
    }
    return slots;
}
