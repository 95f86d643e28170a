// panelbench: runs, draws and scripts the TaveloGau gauges on the
// substitute panel host, without the simulator.
#include <cstdio>
#include <cstring>

#include "bench/commands.h"
#include "bench/command_line.h"
#include "bench/live/serve_command.h"

namespace {

struct Subcommand {
    const char *name;
    int (*run)(int argc, char **argv);
    const char *summary;
};

const Subcommand SUBCOMMANDS[] = {
    {"run",    run_command,    "play a scenario file: drive the gauges, snapshot, assert"},
    {"render", render_command, "draw the radio face in a given state to a PNG"},
    {"slats",  slats_command,  "sweep the airspeed through the slat gauge, chart the result"},
    {"serve",  serve_command,  "serve the live panel page to a browser"},
};

void print_usage(FILE *to) {
    std::fprintf(to, "usage: panelbench SUBCOMMAND [OPTIONS]   (panelbench SUBCOMMAND --help)\n\n");
    for (const Subcommand &subcommand : SUBCOMMANDS)
        std::fprintf(to, "  %-8s %s\n", subcommand.name, subcommand.summary);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        print_usage(stderr);
        return EXIT_USAGE;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        print_usage(stdout);
        return 0;
    }
    for (const Subcommand &subcommand : SUBCOMMANDS)
        if (std::strcmp(argv[1], subcommand.name) == 0) return subcommand.run(argc - 2, argv + 2);
    std::fprintf(stderr, "panelbench: unknown subcommand '%s'\n\n", argv[1]);
    print_usage(stderr);
    return EXIT_USAGE;
}
