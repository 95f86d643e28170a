/*
 * Brings a file's bytes to UTF-8 and cuts them into lines. The encoding is decided for the whole
 * text: one malformed sequence makes every byte count as Windows-1252.
 */
#include "bench/panel_cfg/panel_text.h"

#include <cstdint>

namespace {

const char UTF8_BOM[] = "\xEF\xBB\xBF";

// Windows-1252's characters for the bytes 0x80 to 0x9F; the five bytes it
// leaves undefined become the replacement character.
const uint16_t CP1252_0X80_TO_0X9F[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};
static_assert(sizeof CP1252_0X80_TO_0X9F / sizeof CP1252_0X80_TO_0X9F[0] == 0x20);

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Whether the bytes are well-formed UTF-8: shortest forms only, no
// surrogates, nothing past U+10FFFF.
bool is_utf8(const std::string &bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte's top bits give the sequence length; 0 marks a byte that cannot start one,
        // such as a stray continuation byte.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                                              : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if (!is_continuation(next)) return false;
            code = code << 6 | (next & 0x3F);
        }
        static const uint32_t SHORTEST[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < SHORTEST[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Writes three bytes at most, so `code` must be below 0x10000; the table and single bytes stay
// under that. 0x20AC becomes E2 82 AC.
void append_utf8(std::string &out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string panel_text_as_utf8(const std::string &bytes) {
    // What follows the mark is still checked, so a mark before malformed UTF-8 does not prevent
    // the Windows-1252 reading.
    if (bytes.compare(0, 3, UTF8_BOM) == 0) return panel_text_as_utf8(bytes.substr(3));
    if (is_utf8(bytes)) return bytes;
    std::string out;
    for (char c : bytes) {
        unsigned char byte = static_cast<unsigned char>(c);
        // From 0xA0 up, as below 0x80, a Windows-1252 byte equals its code point; only the 32
        // between need the table.
        uint32_t code = byte >= 0x80 && byte < 0xA0 ? CP1252_0X80_TO_0X9F[byte - 0x80] : byte;
        append_utf8(out, code);
    }
    return out;
}

std::vector<std::string> panel_text_lines(const std::string &utf8) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A final line ending opens no further line, but empty lines inside are kept: "a\n\nb\n" gives
    // "a", "" and "b".
    while (start < utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        std::string line = utf8.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
