/*
 * Parses the key and the value of a gauge entry: the key's number, then MODULE!GAUGE, x, y, an
 * optional width and height, and free parameters. All values go through split_commas, which trims
 * the fields, and whole_number, which accepts only complete decimal numbers. parse_gauge_value
 * adds a message that names the field at fault, while the other two parsers just return false.
 */
#include "bench/panel_cfg/gauge_line.h"

#include <cerrno>
#include <cstdlib>
#include <climits>
#include <vector>

#include "bench/panel_cfg/panel_cfg.h"

namespace {

const char *const FIELD_NAMES[] = {"x", "y", "width", "height"};
const size_t NUMBER_FIELDS = sizeof FIELD_NAMES / sizeof FIELD_NAMES[0];
const int LARGEST_COORDINATE = 1000000;

// At most `most` fields, the last keeping its commas: "a,b,c,d" with 3 gives "a", "b" and "c,d".
// There is always at least one field, so fields[0] exists even for empty text.
std::vector<std::string> split_commas(const std::string &text, size_t most) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (fields.size() + 1 < most) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) break;
        fields.push_back(trimmed(text.substr(start, comma - start)));
        start = comma + 1;
    }
    fields.push_back(trimmed(text.substr(start)));
    return fields;
}

// A whole number within the coordinates' range; `in_range` tells a whole
// number out of it from text that is none.
bool whole_number(const std::string &text, int &number, bool *in_range = nullptr) {
    if (text.empty()) return false;
    // strtol reports an overflow only through errno and never clears it, so an old error would
    // look like one.
    errno = 0;
    char *end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // Text left after the digits, as in "12a", means no number; in_range is then left as the
    // caller set it.
    if (*end) return false;
    bool fits = !errno && value >= -LARGEST_COORDINATE && value <= LARGEST_COORDINATE;
    if (in_range) *in_range = fits;
    if (!fits) return false;
    number = static_cast<int>(value);
    return true;
}

}  // namespace

bool gauge_key_number(const std::string &key, int &number) {
    // The length limit leaves one to five digits, so atoi cannot overflow: "gauge07" gives 7,
    // while "gauge" and "gauge123456" are refused.
    if (key.compare(0, 5, "gauge") != 0 || key.size() == 5 || key.size() > 10) return false;
    for (size_t i = 5; i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    number = std::atoi(key.c_str() + 5);
    return true;
}

bool parse_whole_numbers(const std::string &text, size_t count, size_t most,
                         std::vector<int> &numbers) {
    std::vector<std::string> fields = split_commas(text, INT_MAX);
    // A wrong number of fields leaves `numbers` untouched; a bad field further on leaves it partly
    // filled. An empty field, as in "1,,3", fails.
    if (fields.size() < count || fields.size() > most) return false;
    numbers.assign(fields.size(), 0);
    for (size_t i = 0; i < fields.size(); ++i)
        if (!whole_number(fields[i], numbers[i])) return false;
    return true;
}

bool parse_gauge_value(const std::string &value, GaugeLine &gauge, std::string &error) {
    // Six fields at most: the name, four numbers and the parameters, whose own commas stay in the
    // last field.
    std::vector<std::string> fields = split_commas(value, NUMBER_FIELDS + 2);
    size_t bang = fields[0].find('!');
    if (bang == std::string::npos || bang == 0 || bang + 1 == fields[0].size()) {
        error = "expected MODULE!GAUGE before the first comma, found '" + fields[0] + "'";
        return false;
    }
    // Stored before the numbers are checked, so a false return can leave `gauge` partly filled.
    gauge.module = trimmed(fields[0].substr(0, bang));
    gauge.gauge = trimmed(fields[0].substr(bang + 1));
    if (fields.size() < 3) {
        // The name is not counted: "M!G,5" has two fields and reports "found 1 number".
        error = "expected the gauge's x and y after " + fields[0] + ", found " +
                std::to_string(fields.size() - 1) + " number" + (fields.size() == 2 ? "" : "s");
        return false;
    }
    int *targets[NUMBER_FIELDS] = {&gauge.x, &gauge.y, &gauge.width, &gauge.height};
    // Stops at the fields present, so a missing width or height keeps the value `gauge` already
    // had.
    for (size_t i = 0; i < NUMBER_FIELDS && i + 1 < fields.size(); ++i) {
        // Starts true because whole_number changes it only for a whole number: "abc" gets the
        // first message, 2000000 the one with the range.
        bool in_range = true;
        if (!whole_number(fields[i + 1], *targets[i], &in_range)) {
            error = in_range ? std::string("expected a whole number for the gauge's ") +
                                   FIELD_NAMES[i] + ", found '" + fields[i + 1] + "'"
                             : std::string("expected the gauge's ") + FIELD_NAMES[i] + " from " +
                                   std::to_string(-LARGEST_COORDINATE) + " to " +
                                   std::to_string(LARGEST_COORDINATE) + ", found '" +
                                   fields[i + 1] + "'";
            return false;
        }
        // Indexes 2 and 3 are width and height; x and y may be negative.
        if (i >= 2 && *targets[i] < 0) {
            error = std::string("expected a ") + FIELD_NAMES[i] + " of 0 or more, found '" +
                    fields[i + 1] + "'";
            return false;
        }
    }
    // Parameters exist only after all four numbers, since an empty number field is refused above.
    if (fields.size() == NUMBER_FIELDS + 2) gauge.parameters = fields.back();
    return true;
}
