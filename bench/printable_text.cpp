/*
 * Builds a copy byte by byte, keeping printable ASCII and writing each other byte as four
 * characters, so a newline becomes \x0A.
 */
#include "bench/printable_text.h"

#include <cstdio>

std::string printable_text(const std::string &text) {
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
    }
    return shown;
}
