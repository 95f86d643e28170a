// `panelbench serve`: loads the module, places both gauges, and serves the
// live page until SIGINT or SIGTERM. Those signals are blocked in every
// thread and taken by one waiting thread, which stops the server; the
// module is unloaded as the command returns.
#include "bench/live/serve_command.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "bench/bench_panel.h"
#include "bench/command_line.h"
#include "bench/live/live_panel.h"
#include "bench/live/live_server.h"
#include "bench/live/memory_file.h"

namespace {

constexpr int DEFAULT_PORT = 8321;
constexpr int MAX_PORT = 65535;
constexpr const char *DEFAULT_HOST = "127.0.0.1";

const std::vector<OptionSpec> SERVE_OPTIONS = {
    {"--port", true}, {"--host", true}, {"--module", true}, {"--profile", true},
};

void print_serve_help() {
    std::printf(
        "usage: panelbench serve [--port P] [--host ADDR] [--module FILE] [--profile DIR]\n\n"
        "Serves the live panel page: the radio face to work with the mouse, its display,\n"
        "COM frequency and memories, the key events as they are sent, and the slat\n"
        "gauge: the slats' state as the spoiler handle (SPOILERS_HANDLE_POS) shows it,\n"
        "the airspeed, flap handle and G force, and a climb/descent ramp. The radio\n"
        "updates first, then the slat gauge. Ctrl-C stops it.\n\n"
        "  --port P       the port (default %d; 0 takes a free one)\n"
        "  --host ADDR    the address to serve on (default %s, this machine only)\n"
        "  --module FILE  the gauge module (default: %s)\n"
        "  --profile DIR  where the memory file lives (default: USERPROFILE, else HOME)\n",
        DEFAULT_PORT, DEFAULT_HOST, default_module_path());
}

// The one set used both to block the signals and to wait for them. The two uses must agree: a
// signal waited for but not blocked could still take its default action and end the process, and
// one blocked but not waited for would be ignored.
sigset_t stop_signals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);  // the command's own wake-up when serving fails
    return signals;
}

}  // namespace

int serve_command(int argc, char **argv) {
    CommandLine line;
    std::string error;
    int port = DEFAULT_PORT;
    bool usable = parse_command_line(argc, argv, SERVE_OPTIONS, line, error) &&
                  option_int(line, "--port", 0, MAX_PORT, port, error);
    if (usable && !line.positional.empty()) {
        error = "unexpected argument '" + line.positional[0] + "'";
        usable = false;
    }
    if (!usable) {
        std::fprintf(stderr, "panelbench serve: %s (see panelbench serve --help)\n", error.c_str());
        return EXIT_USAGE;
    }
    if (line.has("--help")) {
        print_serve_help();
        return 0;
    }
    std::string host = line.get("--host", DEFAULT_HOST);

    sigset_t signals = stop_signals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any thread starts
    signal(SIGPIPE, SIG_IGN);  // a page closed mid-reply is an error return, not an exit

    LivePanel panel;
    if (!panel.open(line.get("--module", default_module_path()),
                    line.get("--profile", user_profile_folder()), error)) {
        std::fprintf(stderr, "panelbench serve: %s\n", error.c_str());
        return 1;
    }
    LiveServer server(panel);
    if (!server.bind(host, port, error)) {
        std::fprintf(stderr, "panelbench serve: %s\n", error.c_str());
        return 1;
    }
    panel.start();

    std::thread signal_waiter([&server] {
        sigset_t waited = stop_signals();
        int signal_number = 0;
        sigwait(&waited, &signal_number);
        server.stop();
    });

    // An IPv6 address goes in brackets in a URL.
    std::string url_host = host.find(':') == std::string::npos ? host : "[" + host + "]";
    std::printf("Live panel page: http://%s:%d/\nCtrl-C stops it.\n", url_host.c_str(), server.port());
    std::fflush(stdout);
    bool served = server.run();

    kill(getpid(), SIGUSR1);  // stays pending, blocked, if a signal stopped the server
    signal_waiter.join();
    panel.stop();
    std::printf("Stopped.\n");
    if (!served) {
        std::fprintf(stderr, "panelbench serve: serving on %s:%d failed\n", host.c_str(), server.port());
        return 1;
    }
    return 0;
}
