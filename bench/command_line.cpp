/*
 * Sorts a subcommand's arguments into options and positional words, converts option values to
 * numbers in a range, and prints errors. parse_command_line fills the CommandLine that the option
 * readers then query by name. Parsing and conversion stop at the first problem and hand back a
 * message, which usage_error or report_error can print and turn into an exit code.
 */
#include "bench/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "bench/printable_text.h"

std::string CommandLine::get(const std::string &name, const std::string &fallback) const {
    auto found = options.find(name);
    return found == options.end() ? fallback : found->second;
}

bool parse_command_line(int argc, char **argv, const std::vector<OptionSpec> &known_options,
                        CommandLine &line, std::string &error) {
    for (int i = 0; i < argc; ++i) {
        std::string word = argv[i];
        // Handled ahead of the known options, so "-h" is stored as "--help" and repeating it is no
        // error.
        if (word == "--help" || word == "-h") {
            line.options["--help"] = "";
            continue;
        }
        // An empty word or a lone "-" is positional, but "-5" is looked up as an option.
        if (word.size() < 2 || word[0] != '-') {
            line.positional.push_back(word);
            continue;
        }
        const OptionSpec *option = nullptr;
        for (const OptionSpec &candidate : known_options)
            if (word == candidate.name) option = &candidate;
        if (!option) {
            error = "unknown option " + word;
            return false;
        }
        if (line.has(word)) {
            error = "option " + word + " is given twice";
            return false;
        }
        if (!option->takes_value) {
            line.options[word] = "";
            continue;
        }
        if (i + 1 >= argc) {
            error = "expected a value after " + word;
            return false;
        }
        // The next word is taken whatever it looks like, so a value may start with a dash, as in a
        // negative number.
        line.options[word] = argv[++i];
    }
    return true;
}

bool option_int(const CommandLine &line, const std::string &name, int min, int max, int &value,
                std::string &error) {
    if (!line.has(name)) return true;
    std::string text = line.get(name, "");
    // strtol reports overflow only through errno and does not clear it on success, so an old error
    // would reject a good number.
    errno = 0;
    char *end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    // The end pointer catches trailing characters, as in "12px"; empty text needs its own test
    // because there the end pointer is already at the terminator. The range is compared as long,
    // so the cast below loses nothing.
    if (text.empty() || *end || errno || number < min || number > max) {
        error = "expected a whole number from " + std::to_string(min) + " to " +
                std::to_string(max) + " after " + name + ", found '" + text + "'";
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

bool option_double(const CommandLine &line, const std::string &name, double &value,
                   std::string &error) {
    return option_double(line, name, -HUGE_VAL, HUGE_VAL, "a number", value, error);
}

bool option_double(const CommandLine &line, const std::string &name, double min, double max,
                   const std::string &expected, double &value, std::string &error) {
    if (!line.has(name)) return true;
    std::string text = line.get(name, "");
    char *end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    // The finite test rejects "nan", "inf" and values that overflow, such as "1e999", even when
    // the bounds are infinite.
    if (text.empty() || *end || !std::isfinite(number) || !(number >= min && number <= max)) {
        error = "expected " + expected + " after " + name + ", found '" + text + "'";
        return false;
    }
    value = number;
    return true;
}

int usage_error(const char *subcommand, const std::string &error) {
    std::fprintf(stderr, "panelbench %s: %s (see panelbench %s --help)\n", subcommand,
                 printable_text(error).c_str(), subcommand);
    return EXIT_USAGE;
}

int report_error(const char *subcommand, const std::string &message, int code) {
    std::fprintf(stderr, "panelbench %s: %s\n", subcommand, printable_text(message).c_str());
    return code;
}
