// The command lines of the panelbench subcommands, from one table of rows
// a command: each option's name, its VALUE, its help and its reader. The
// same rows read the line and print --help, so an option is listed once.
//
// A line holds `--name VALUE` or `--name=VALUE` for an option that takes a
// value, `--name` for a flag, positional arguments, and `--`, after which
// every word is positional. `--help` or `-h` anywhere before `--` asks for
// the help, whatever else the line holds.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct CommandLine {
    std::map<std::string, std::string> options;  // flags map to ""
    std::vector<std::string> positional;
    bool has(const std::string &name) const { return options.count(name) != 0; }
    std::string get(const std::string &name, const std::string &fallback) const;
};

// Reads an option's value into the command's settings; false with what
// was expected ("expected a whole number from 1 to 16 after --scale, found
// '0'").
using OptionReader = std::function<bool(const std::string &value, std::string &error)>;

struct OptionRow {
    const char *name;   // with the dashes: "--out"
    const char *value;  // what --help calls its value, "DIR"; null for a flag
    std::string help;   // what it does, lines as --help wraps them
    OptionReader read;  // null: the value is kept as given, for the command to use
    int column = 0;     // where its help starts, when not where the command's does
};

struct CommandRows {
    const char *name;              // "run"
    std::string head;              // the usage and what the command does, before the options
    std::vector<OptionRow> options;
    int column;                    // where the options' help starts
    std::string tail;              // after the options, or empty
};

// The help: the head, one entry a row, the tail.
std::string command_help(const CommandRows &rows);

enum class LineRead { go_on, help, refused };

// Reads argv[0..argc) by the rows: an unknown option (with the one it
// most likely meant), one given twice, one without its value, an empty
// value, or one its reader refuses is refused with the reason in `error`.
// The readers run in row order, after the whole line is read.
LineRead read_command_line(const CommandRows &rows, int argc, char **argv, CommandLine &line,
                           std::string &error);

// read_command_line, then: the help printed (0), or the refusal as
// usage_error says it (EXIT_USAGE); -1 when the command goes on.
int start_command(const CommandRows &rows, int argc, char **argv, CommandLine &line);

// Readers of the values, one a type.
// A whole number in [min, max], decimal.
OptionReader whole_number(const char *option, int min, int max, int &value);
// A finite number in [min, max]; `expected` says so ("a G force from 0 to
// 100 g"). The range may be another option's value, read before.
OptionReader number(const char *option, const double &min, const double &max,
                    std::function<std::string()> expected, double &value);

// The same readers on a CommandLine already read: untouched when the
// option is absent.
bool option_int(const CommandLine &line, const std::string &name, int min, int max, int &value,
                std::string &error);
bool option_double(const CommandLine &line, const std::string &name, double min, double max,
                   const std::string &expected, double &value, std::string &error);

// The options of a line without rows, for the benchmarks' own mains:
// `--name VALUE` pairs and flags, with the same rules.
struct KnownOption {
    const char *name;
    bool takes_value;
};
bool parse_command_line(int argc, char **argv, const std::vector<KnownOption> &known_options,
                        CommandLine &line, std::string &error);

enum { EXIT_USAGE = 2 };

// Prints "panelbench SUBCOMMAND: ERROR (see panelbench SUBCOMMAND --help)"
// and returns EXIT_USAGE.
int usage_error(const char *subcommand, const std::string &error);

// Prints "panelbench SUBCOMMAND: MESSAGE" to stderr and returns `code`.
// Both print the message with its bytes outside printable ASCII escaped.
int report_error(const char *subcommand, const std::string &message, int code = EXIT_USAGE);
