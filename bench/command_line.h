// The options of a panelbench subcommand: `--name VALUE` pairs, `--name`
// flags and positional arguments, checked against the subcommand's list.
#pragma once

#include <map>
#include <string>
#include <vector>

struct OptionSpec {
    const char *name;  // with the dashes: "--out"
    bool takes_value;
};

struct CommandLine {
    std::map<std::string, std::string> options;  // flags map to ""
    std::vector<std::string> positional;
    bool has(const std::string &name) const { return options.count(name) != 0; }
    std::string get(const std::string &name, const std::string &fallback) const;
};

// Reads argv[0..argc); an unknown option or a missing value is an error
// naming it. "--help" and "-h" are always known flags.
bool parse_command_line(int argc, char **argv, const std::vector<OptionSpec> &known_options,
                        CommandLine &line, std::string &error);

// The option's value as a number in [min, max]; untouched when absent.
bool option_int(const CommandLine &line, const std::string &name, int min, int max, int &value,
                std::string &error);
bool option_double(const CommandLine &line, const std::string &name, double &value,
                   std::string &error);
// The option's value as a number in [min, max]; the message says what was
// expected, `expected` ("a G force from 0 to 100 g"), and what was found.
bool option_double(const CommandLine &line, const std::string &name, double min, double max,
                   const std::string &expected, double &value, std::string &error);

enum { EXIT_USAGE = 2 };

// Prints "panelbench SUBCOMMAND: ERROR (see panelbench SUBCOMMAND --help)"
// and returns EXIT_USAGE.
int usage_error(const char *subcommand, const std::string &error);

// Prints "panelbench SUBCOMMAND: MESSAGE" to stderr and returns `code`.
// Both print the message with its bytes outside printable ASCII escaped.
int report_error(const char *subcommand, const std::string &message, int code = EXIT_USAGE);
