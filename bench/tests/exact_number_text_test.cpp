// Numbers in messages and labels: every digit a value has, no more.
#include <gtest/gtest.h>

#include "bench/exact_number_text.h"

namespace {

TEST(ExactNumberTextTest, KeepsTheDigitsThatTellTheValueApart) {
    static const struct {
        double value;
        const char *text;
    } CASES[] = {
        {16383, "16383"},
        {16383.00001, "16383.00001"},
        {1.000001, "1.000001"},
        {-8.000002, "-8.000002"},
        {0.1, "0.1"},
        {1e-7, "1e-07"},
        {0, "0"},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(exact_number_text(c.value), c.text);
    }
}

}  // namespace
