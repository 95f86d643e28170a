/*
 * Loads a scenario file whole, then checks it in stages before the caller sees any of it. The byte
 * order mark goes first, then the control byte scan runs, then the UTF-8 scan. The order decides
 * the message: UTF-16 text of plain letters is full of zero bytes, so it is refused as binary
 * before its UTF-8 is looked at. Both scans give the index of the first bad byte, which is turned
 * into a line, and for bad UTF-8 also a column.
 */
#include "bench/scenario/scenario_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "bench/input_file.h"

namespace {

const char UTF8_BOM[] = "\xEF\xBB\xBF";

bool starts_with(const std::string &text, const char *prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string byte_text(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

int line_of(const std::string &text, size_t at) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

size_t column_of(const std::string &text, size_t at) {
    // At index 0 the search start at - 1 would wrap round to npos and search the whole text, hence
    // the separate case. Columns count bytes, not characters: in "ab\ncd" index 4 gives 4 - 2 = 2.
    size_t newline = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    return newline == std::string::npos ? at + 1 : at - newline;
}

// How many continuation bytes follow a lead byte (false for a byte that
// cannot lead), and the smallest code point that many may encode: a
// smaller one is an overlong form.
bool utf8_lead(unsigned char byte, int &continuations, unsigned &minimum) {
    struct Lead {
        unsigned char mask, value;
        int continuations;
        unsigned minimum;
    };
    // A continuation byte such as 0x80 matches no row, so it cannot start a character.
    static const Lead LEADS[] = {
        {0x80, 0x00, 0, 0},
        {0xE0, 0xC0, 1, 0x80},
        {0xF0, 0xE0, 2, 0x800},
        {0xF8, 0xF0, 3, 0x10000},
    };
    for (const Lead &lead : LEADS)
        if ((byte & lead.mask) == lead.value) {
            continuations = lead.continuations;
            minimum = lead.minimum;
            return true;
        }
    return false;
}

}  // namespace

size_t first_control_byte(const std::string &text) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        bool allowed = byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte != 0x7F);
        if (!allowed) return i;
    }
    return std::string::npos;
}

size_t first_invalid_utf8(const std::string &text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        int continuations = 0;
        unsigned minimum = 0;
        if (!utf8_lead(lead, continuations, minimum)) return i;
        // Keeps the lead byte's payload bits: for C3 A9, 0xC3 & 0x3F is 3, and 3 << 6 | 0x29 is
        // 0xE9.
        unsigned code = lead & (0x7F >> continuations);
        for (int k = 1; k <= continuations; ++k) {
            if (i + k >= text.size()) return i;
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return i;
            code = code << 6 | (next & 0x3F);
        }
        // Refuses overlong forms (C0 80 gives 0, below 0x80), values past Unicode's end and
        // surrogate halves.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
        i += continuations + 1;
    }
    return std::string::npos;
}

bool read_scenario_text(const std::string &path, std::string &text, std::string &error) {
    std::string bytes;
    if (!read_input_file(path, "scenario file", MAX_SCENARIO_BYTES, bytes, error)) return false;
    if (starts_with(bytes, UTF8_BOM)) bytes.erase(0, std::strlen(UTF8_BOM));
    size_t control = first_control_byte(bytes);
    if (control != std::string::npos) {
        error = path + ": is a binary file, not a scenario file (byte " +
                byte_text(static_cast<unsigned char>(bytes[control])) + " on line " +
                std::to_string(line_of(bytes, control)) + ")";
        return false;
    }
    size_t invalid = first_invalid_utf8(bytes);
    if (invalid != std::string::npos) {
        error = path + ":" + std::to_string(line_of(bytes, invalid)) +
                ": is not UTF-8 text (byte " +
                byte_text(static_cast<unsigned char>(bytes[invalid])) + " in column " +
                std::to_string(column_of(bytes, invalid)) + "); save it as UTF-8";
        return false;
    }
    // The caller's text changes only here, once both scans have passed.
    text = std::move(bytes);
    return true;
}
