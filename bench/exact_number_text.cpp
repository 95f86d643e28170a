/*
 * Raises the precision until strtod gives the same value back: 0.1 stops at 6 digits, 16383.00001
 * at 10.
 */
#include "bench/exact_number_text.h"

#include <cstdio>
#include <cstdlib>

namespace {

const int FEWEST_DIGITS = 6;  // as "%g"
const int MOST_DIGITS = 17;   // enough for any double

}  // namespace

std::string exact_number_text(double value) {
    char text[32];
    for (int digits = FEWEST_DIGITS; digits <= MOST_DIGITS; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}
