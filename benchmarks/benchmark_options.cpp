/*
 * Starts Google Benchmark on a merged argument list, in which an option given later replaces the
 * same one given earlier.
 */
#include "benchmarks/benchmark_options.h"

#include <benchmark/benchmark.h>

bool initialise_benchmarks(int argc, char **argv, const char *const *defaults) {
    // Google Benchmark keeps pointers into the arguments for the whole run.
    static std::vector<char *> arguments;
    arguments.assign(argv, argv + 1);
    for (const char *const *option = defaults; *option; ++option)
        arguments.push_back(const_cast<char *>(*option));
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    // Initialize removes the options it knows and lowers count to match, so only the unknown ones
    // are left to report.
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    return !benchmark::ReportUnrecognizedArguments(count, arguments.data());
}
