/*
 * Reports a broken invariant on stderr, then aborts, even under NDEBUG.
 */
#include "fuzz/fuzz_check.h"

#include <stdio.h>
#include <stdlib.h>

void fuzz_check(bool holds, const char *what) {
    if (holds) return;
    fprintf(stderr, "invariant broken: %s\n", what);
    abort();
}
