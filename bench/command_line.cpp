/*
 * Reads a subcommand's words against its table of rows and prints help from the same table.
 * read_command_line first looks for a call for help, then sorts the words into options and
 * positionals, and last runs the rows' readers, which write into the command's settings.
 * start_command turns the outcome into an exit code or -1. whole_number and number build readers
 * for the rows, while option_int and option_double apply the same checks to a line already read.
 */
#include "bench/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "bench/nearest_name.h"
#include "bench/printable_text.h"

namespace {

bool is_help(const std::string &word) { return word == "--help" || word == "-h"; }

// Matches whole names, not beginnings of them. The result points into `rows` and holds while that
// table is unchanged.
const OptionRow *row_named(const CommandRows &rows, const std::string &name) {
    for (const OptionRow &row : rows.options)
        if (name == row.name) return &row;
    return nullptr;
}

std::string unknown_option(const CommandRows &rows, const std::string &name) {
    // --help has no row of its own, so it is added by hand to the names that can be suggested.
    std::vector<std::string> names{"--help"};
    for (const OptionRow &row : rows.options) names.push_back(row.name);
    std::string meant = nearest_name(name, names);
    return "unknown option " + name + (meant.empty() ? "" : "; did you mean " + meant + "?");
}

// The one reading of a whole number and of a number, for the rows and for
// a line already read.
bool read_whole(const std::string &option, const std::string &text, int min, int max, int &value,
                std::string &error) {
    // strtol sets errno on overflow but does not clear it on success, so an old error would refuse
    // a good number.
    errno = 0;
    char *end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    // `*end` refuses trailing characters, as in "12px". Empty text needs its own test, since there
    // `end` already stands at the terminator. The range is compared as a long, before the
    // narrowing to int.
    if (text.empty() || *end || errno || number < min || number > max) {
        error = "expected a whole number from " + std::to_string(min) + " to " +
                std::to_string(max) + " after " + option + ", found '" + text + "'";
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

bool read_number(const std::string &option, const std::string &text, double min, double max,
                 const std::string &expected, double &value, std::string &error) {
    char *end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    // A number too large for a double comes back as infinity, which isfinite refuses along with a
    // typed "inf" or "nan", so errno is not needed here.
    if (text.empty() || *end || !std::isfinite(number) || !(number >= min && number <= max)) {
        error = "expected " + expected + " after " + option + ", found '" + text + "'";
        return false;
    }
    value = number;
    return true;
}

}  // namespace

std::string CommandLine::get(const std::string &name, const std::string &fallback) const {
    auto found = options.find(name);
    return found == options.end() ? fallback : found->second;
}

std::string command_help(const CommandRows &rows) {
    std::string text = rows.head;
    for (const OptionRow &row : rows.options) {
        const size_t column = static_cast<size_t>(row.column ? row.column : rows.column);
        std::string entry = std::string("  ") + row.name + (row.value ? std::string(" ") + row.value : "");
        // Keeps two spaces or more before the help. With column 20, "  --scale N" is 11 long and
        // gets 9 spaces; an entry of 19 no longer fits, gets two, and its first help line starts
        // at 21.
        entry += entry.size() + 2 <= column ? std::string(column - entry.size(), ' ') : "  ";
        std::istringstream lines(row.help);
        std::string line;
        for (bool first = true; std::getline(lines, line); first = false)
            entry += (first ? "" : std::string(column, ' ')) + line + "\n";
        text += entry;
    }
    return text + rows.tail;
}

LineRead read_command_line(const CommandRows &rows, int argc, char **argv, CommandLine &line,
                           std::string &error) {
    // A pass of its own, so that help wins over an error standing earlier on the line, as in
    // "--bogus --help". It does not tell values apart: "--out -h" asks for help too.
    for (int i = 0; i < argc && std::string(argv[i]) != "--"; ++i)
        if (is_help(argv[i])) return LineRead::help;
    bool options_over = false;
    for (int i = 0; i < argc; ++i) {
        std::string word = argv[i];
        // A lone "-" counts as positional. A word such as "-5" is taken for an option here unless
        // "--" came before it.
        if (options_over || word.size() < 2 || word[0] != '-') {
            line.positional.push_back(word);
            continue;
        }
        if (word == "--") {
            options_over = true;
            continue;
        }
        size_t equals = word.find('=');
        // Without '=', `equals` is npos and substr gives the whole word.
        std::string name = word.substr(0, equals);
        const OptionRow *row = row_named(rows, name);
        if (!row) {
            error = unknown_option(rows, name);
            return LineRead::refused;
        }
        // Relies on each accepted option being recorded in the line, flags included, so `line`
        // should come in without options.
        if (line.has(name)) {
            error = "option " + name + " is given twice";
            return LineRead::refused;
        }
        if (!row->value) {
            if (equals != std::string::npos) {
                error = name + " takes no value";
                return LineRead::refused;
            }
            line.options[name] = "";
            continue;
        }
        if (equals == std::string::npos && i + 1 >= argc) {
            error = "expected a value after " + name;
            return LineRead::refused;
        }
        // The next word is taken as it stands, even with a leading dash: "--offset -5" gives "-5".
        // The ++i keeps it from being read again as an option.
        std::string value = equals == std::string::npos ? argv[++i] : word.substr(equals + 1);
        if (value.empty()) {
            error = name + " takes a " + row->value;
            return LineRead::refused;
        }
        line.options[name] = value;
    }
    // A reader may use a setting that an earlier row's reader has written, so the order of the
    // rows matters. When one refuses, the settings written before it stay changed.
    for (const OptionRow &row : rows.options)
        if (row.read && line.has(row.name) && !row.read(line.get(row.name, ""), error))
            return LineRead::refused;
    return LineRead::go_on;
}

int start_command(const CommandRows &rows, int argc, char **argv, CommandLine &line) {
    std::string error;
    switch (read_command_line(rows, argc, argv, line, error)) {
    case LineRead::help:
        std::fputs(command_help(rows).c_str(), stdout);
        return 0;
    case LineRead::refused:
        return usage_error(rows.name, error);
    case LineRead::go_on:
        break;
    }
    return -1;
}

OptionReader whole_number(const char *option, int min, int max, int &value) {
    // `value` is held by reference, so the setting must outlive the reader; the limits are copied.
    return [option, min, max, &value](const std::string &text, std::string &error) {
        return read_whole(option, text, min, max, value, error);
    };
}

OptionReader number(const char *option, const double &min, const double &max,
                    std::function<std::string()> expected, double &value) {
    // The limits are held by reference and looked up when the option is read, so they must be
    // variables that outlive the reader, not literals. expected() is called at that time too, and
    // can quote the limits as they then stand.
    return [option, &min, &max, expected, &value](const std::string &text, std::string &error) {
        return read_number(option, text, min, max, expected(), value, error);
    };
}

bool option_int(const CommandLine &line, const std::string &name, int min, int max, int &value,
                std::string &error) {
    return !line.has(name) || read_whole(name, line.get(name, ""), min, max, value, error);
}

bool option_double(const CommandLine &line, const std::string &name, double min, double max,
                   const std::string &expected, double &value, std::string &error) {
    return !line.has(name) || read_number(name, line.get(name, ""), min, max, expected, value, error);
}

bool parse_command_line(int argc, char **argv, const std::vector<KnownOption> &known_options,
                        CommandLine &line, std::string &error) {
    CommandRows rows{"", "", {}, 0, ""};
    // "VALUE" only marks that the option takes one, as a null would mark a flag. With no readers,
    // the values stay text in the line.
    for (const KnownOption &option : known_options)
        rows.options.push_back({option.name, option.takes_value ? "VALUE" : nullptr, "", nullptr});
    LineRead read = read_command_line(rows, argc, argv, line, error);
    // The search for help returns before an option is stored, so a caller should look for "--help"
    // before it uses the rest.
    if (read == LineRead::help) line.options["--help"] = "";
    return read != LineRead::refused;
}

int usage_error(const char *subcommand, const std::string &error) {
    // The error can quote words from the command line, hence the escaping.
    std::fprintf(stderr, "panelbench %s: %s (see panelbench %s --help)\n", subcommand,
                 printable_text(error).c_str(), subcommand);
    return EXIT_USAGE;
}

int report_error(const char *subcommand, const std::string &message, int code) {
    std::fprintf(stderr, "panelbench %s: %s\n", subcommand, printable_text(message).c_str());
    return code;
}
