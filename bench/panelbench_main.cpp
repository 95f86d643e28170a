// panelbench: runs, draws and scripts the TaveloGau gauges on the
// substitute panel host, without the simulator.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/commands.h"
#include "bench/command_line.h"
#include "bench/nearest_name.h"
#include "bench/printable_text.h"

namespace {

// `run` receives only the arguments after the subcommand's name, and what it returns becomes the
// exit status.
struct Subcommand {
    const char *name;
    int (*run)(int argc, char **argv);
    const char *summary;
};

// The usage list, the lookup and the spelling suggestions all read this table, so a new row
// reaches all three. `help` is not in it: main handles it directly, because its function is
// defined after the table and uses it.
const Subcommand SUBCOMMANDS[] = {
    {"run",    run_command,    "play a scenario file: drive the gauges, snapshot, assert"},
    {"render", render_command, "draw the radio face in a given state to a PNG"},
    {"slats",  slats_command,  "sweep the airspeed through the slat gauge, chart the result"},
    {"serve",  serve_command,  "serve the live panel page to a browser"},
};

const char ONE_LINE_USAGE[] =
    "usage: panelbench SUBCOMMAND [OPTIONS]   (panelbench help: the subcommands)\n";

void print_usage(FILE *to) {
    std::fprintf(to,
                 "usage: panelbench SUBCOMMAND [OPTIONS]   (panelbench help SUBCOMMAND, or\n"
                 "       panelbench SUBCOMMAND --help, for its options)\n"
                 "       panelbench --version\n\n");
    for (const Subcommand &subcommand : SUBCOMMANDS)
        std::fprintf(to, "  %-8s %s\n", subcommand.name, subcommand.summary);
    std::fprintf(to, "  %-8s %s\n", "help", "this list, or a subcommand's options");
}

const Subcommand *find_subcommand(const char *name) {
    for (const Subcommand &subcommand : SUBCOMMANDS)
        if (std::strcmp(name, subcommand.name) == 0) return &subcommand;
    return nullptr;
}

// The name, what it was likely meant to be, and the one-line usage.
int unknown_subcommand(const char *name) {
    // `help` is added by hand, since the table lacks it and a slip such as `hlep` should be able
    // to find it.
    std::vector<std::string> names{"help"};
    for (const Subcommand &subcommand : SUBCOMMANDS) names.push_back(subcommand.name);
    std::string meant = nearest_name(name, names);
    // The name comes from the command line, so it goes through printable_text before it is shown.
    // The temporary strings behind both c_str() calls live until fprintf returns.
    std::fprintf(stderr, "panelbench: unknown subcommand '%s'%s\n%s", printable_text(name).c_str(),
                 meant.empty() ? "" : ("; did you mean '" + meant + "'?").c_str(), ONE_LINE_USAGE);
    return EXIT_USAGE;
}

// `panelbench help [SUBCOMMAND]`; help on help itself is the list.
int help_command(int argc, char **argv) {
    if (argc == 0 || (argc == 1 && (std::strcmp(argv[0], "help") == 0 ||
                                    std::strcmp(argv[0], "--help") == 0))) {
        print_usage(stdout);
        return 0;
    }
    if (argc > 1) return usage_error("help", "expected at most one subcommand");
    const Subcommand *subcommand = find_subcommand(argv[0]);
    if (!subcommand) return unknown_subcommand(argv[0]);
    // A writable array, because `run` takes char ** and a string literal does not convert to char
    // *. `panelbench help run` thus calls run_command just as `panelbench run --help` does.
    char help_flag[] = "--help";
    char *help_argv[] = {help_flag, nullptr};
    return subcommand->run(1, help_argv);
}

}  // namespace

int main(int argc, char **argv) {
    // Usage shown for a missing subcommand goes to stderr with a failure status; usage that was
    // asked for goes to stdout with 0.
    if (argc < 2) {
        print_usage(stderr);
        return EXIT_USAGE;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        print_usage(stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("panelbench %s\n", PANELBENCH_VERSION);
        return 0;
    }
    if (std::strcmp(argv[1], "help") == 0) return help_command(argc - 2, argv + 2);
    const Subcommand *subcommand = find_subcommand(argv[1]);
    if (!subcommand) return unknown_subcommand(argv[1]);
    // Skips the program's and the subcommand's names: `panelbench render a b` has argc 4 and
    // passes on 2, with argv starting at `a`.
    return subcommand->run(argc - 2, argv + 2);
}
