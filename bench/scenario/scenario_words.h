// The words of a scenario line: split at blanks, a double-quoted text as
// one word, a comment cut off; and the readers of the numbers in them.
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

struct Word {
    std::string text;
    bool quoted = false;
};

// The words of one line before its comment; false with the reason when a
// quoted text is not closed.
bool split_words(const std::string &line, std::vector<Word> &words, std::string &error);

// A word as a message names it: 'word', or the end of the line for none.
std::string found_text(const Word *word);

class Words {
public:
    explicit Words(std::vector<Word> words) : words_(std::move(words)) {}
    bool done() const { return next_ >= words_.size(); }
    const Word *take() { return done() ? nullptr : &words_[next_++]; }
    const Word *peek(size_t ahead = 0) const {
        return next_ + ahead < words_.size() ? &words_[next_ + ahead] : nullptr;
    }
    // The next word as a message names it.
    std::string found() const { return found_text(done() ? nullptr : &words_[next_]); }

private:
    std::vector<Word> words_;
    size_t next_ = 0;
};

// A whole number in [min, max], decimal or 0x hex.
bool read_long(const std::string &text, long min, long max, long &value);
bool read_double(const std::string &text, double &value);
// "118.00": a 1, two MHz digits, a point and two decimals, as its code.
bool read_com_frequency(const std::string &text, uint32_t &code);
// That rule in words, for the messages that refuse a frequency.
inline constexpr const char COM_FREQUENCY_RULE[] =
    "a COM frequency from 100.00 to 199.99 written with two decimals, such as 121.50";
