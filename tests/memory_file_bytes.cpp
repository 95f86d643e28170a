/*
 * Turns the memory file's bytes into floats and back, building each value with shifts so that the
 * byte order in the file does not depend on the machine's.
 */
#include "tests/memory_file_bytes.h"

#include <cstdint>
#include <cstring>

std::vector<float> slots_of_file(const std::vector<unsigned char> &bytes) {
    std::vector<float> slots;
    // Bytes after the last whole slot are dropped: 18 bytes give four slots, 3 bytes give none.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        uint32_t bits = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                        uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
        float slot;
        std::memcpy(&slot, &bits, sizeof slot);
        slots.push_back(slot);
    }
    return slots;
}

std::vector<unsigned char> file_bytes_of_slots(const std::vector<float> &slots) {
    std::vector<unsigned char> bytes;
    for (float slot : slots) {
        uint32_t bits;
        std::memcpy(&bits, &slot, sizeof bits);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
    return bytes;
}
