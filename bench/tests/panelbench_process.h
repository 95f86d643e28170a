// panelbench run as a user runs it: the program built beside the suite, in a
// process of its own, with what it prints and its exit code.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ProcessResult {
    int exit_code = -1;  // -1 when it ended by a signal or could not start
    std::string out;     // what it printed on stdout
    std::string err;     // and on stderr
};

// Runs panelbench with `arguments` in `folder`. `prepare`, if given, runs
// in the child before panelbench starts (mounts, limits, a user of its
// own); when it returns false the child ends without starting panelbench
// and exit_code is -1.
ProcessResult run_panelbench(const std::vector<std::string> &arguments, const std::string &folder,
                             const std::function<bool()> &prepare = {});
