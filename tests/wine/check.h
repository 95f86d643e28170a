// A small check helper for the Windows test programs, which have no test
// framework: each failed check prints its file:line, what was checked and,
// for comparisons, both values, under the labels of the enclosing
// CheckContext scopes. The counts make the programs' last line.
#pragma once

#include <sstream>
#include <string>

// Counts one check; prints it when it failed. Returns `passed`.
bool record_check(bool passed, const char *file, int line, const std::string &what);

int checks_passed();
int checks_failed();

// Labels the checks made while it lives, e.g. with the case of a table.
class CheckContext {
public:
    explicit CheckContext(const std::string &label);
    ~CheckContext();
    CheckContext(const CheckContext &) = delete;
    CheckContext &operator=(const CheckContext &) = delete;
};

template <typename Actual, typename Expected>
bool check_equal(const Actual &actual, const Expected &expected, const char *file,
                 int line, const char *actual_text, const char *expected_text) {
    bool passed = actual == expected;
    if (passed) return record_check(true, file, line, "");
    std::ostringstream what;
    what << actual_text << " == " << expected_text << "\n    actual:   " << actual
         << "\n    expected: " << expected;
    return record_check(false, file, line, what.str());
}

#define CHECK(condition) record_check(static_cast<bool>(condition), __FILE__, __LINE__, #condition)
#define CHECK_EQ(actual, expected) \
    check_equal((actual), (expected), __FILE__, __LINE__, #actual, #expected)
