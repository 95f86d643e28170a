/*
 * Counts each check and, for a failed one, prints its place, text and enclosing labels, outermost
 * first; CheckContext objects push and pop those labels as a stack.
 */
#include "tests/wine/check.h"

#include <stdio.h>

#include <vector>

namespace {

int passed_count = 0;
int failed_count = 0;
std::vector<std::string> context_labels;

}  // namespace

bool record_check(bool passed, const char *file, int line, const std::string &what) {
    if (passed) {
        ++passed_count;
        return true;
    }
    ++failed_count;
    printf("%s:%d: check failed: %s\n", file, line, what.c_str());
    for (const std::string &label : context_labels) printf("    in: %s\n", label.c_str());
    // Flushed at once, so the message isn't lost if the program crashes later.
    fflush(stdout);
    return false;
}

int checks_passed() { return passed_count; }
int checks_failed() { return failed_count; }

CheckContext::CheckContext(const std::string &label) { context_labels.push_back(label); }
CheckContext::~CheckContext() { context_labels.pop_back(); }
