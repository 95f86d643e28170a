// The options both benchmark programs start from: the defaults first, then
// the program's own arguments, so that each given option overrides its
// default.
#pragma once

#include <vector>

// Google Benchmark initialised with `defaults` (ending in a null) and then
// argv. False when an argument is none of its options (it says which).
bool initialise_benchmarks(int argc, char **argv, const char *const *defaults);
