/*
 * Splits a scenario line into words and turns single words into numbers or frequency codes. A
 * failed split leaves the words found before the unclosed quote in the list, while a failed number
 * read leaves the caller's value untouched.
 */
#include "bench/scenario/scenario_words.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>


bool split_words(const std::string &line, std::vector<Word> &words, std::string &error) {
    size_t at = 0;
    while (at < line.size()) {
        char c = line[at];
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
            continue;
        }
        Word word;
        if (c == '"') {
            size_t close = line.find('"', at + 1);
            if (close == std::string::npos) {
                error = "expected a closing \" after " + line.substr(at);
                return false;
            }
            word.text = line.substr(at + 1, close - at - 1);
            word.quoted = true;
            at = close + 1;
        } else {
            // A quote inside an unquoted word is an ordinary character, but a # ends the word even
            // without a blank: abc#d gives abc.
            size_t end = line.find_first_of(" \t\r#", at);
            if (end == std::string::npos) end = line.size();
            word.text = line.substr(at, end - at);
            at = end;
        }
        words.push_back(word);
    }
    return true;
}

std::string found_text(const Word *word) {
    return word ? "'" + word->text + "'" : "the end of the line";
}

bool read_long(const std::string &text, long min, long max, long &value) {
    if (text.empty()) return false;
    errno = 0;
    char *end = nullptr;
    long number = std::strtol(text.c_str(), &end, 0);
    // strtol reports overflow only through errno, which it never clears itself, hence the reset
    // above; *end is nonzero when text such as 12x has something left over.
    if (*end || errno || number < min || number > max) return false;
    value = number;
    return true;
}

bool read_double(const std::string &text, double &value) {
    if (text.empty()) return false;
    char *end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    // Refuses inf and nan, which strtod accepts, and overflow such as 1e999.
    if (*end || !std::isfinite(number)) return false;
    value = number;
    return true;
}

bool read_com_frequency(const std::string &text, uint32_t &code) {
    static const char SHAPE[] = "1dd.dd";
    if (text.size() != sizeof SHAPE - 1) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (SHAPE[i] == 'd' ? !digit : text[i] != SHAPE[i]) return false;
    }
    // The four digits after the 1 are the code's four BCD digits.
    code = 0;
    // For 121.50 the digits 2, 1, 5, 0 shift in to give 0x2150.
    for (char c : text.substr(1))
        if (c != '.') code = code << 4 | static_cast<uint32_t>(c - '0');
    return true;
}
