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

#include "bench/live/live_panel.h"
#include "bench/live/live_server.h"
#include "bench/live/serve_options.h"

namespace {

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
    ServeOptions options;
    options.module_path = LIVE_DEFAULT_MODULE;
    options.resource_script = LIVE_DEFAULT_RESOURCE_SCRIPT;
    std::string error;
    if (!parse_serve_options(argc, argv, options, error)) {
        std::fprintf(stderr, "panelbench serve: %s\n%s", error.c_str(), SERVE_USAGE);
        return 2;
    }
    if (options.help) {
        std::fputs(SERVE_USAGE, stdout);
        return 0;
    }

    sigset_t signals = stop_signals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any thread starts
    signal(SIGPIPE, SIG_IGN);  // a page closed mid-reply is an error return, not an exit

    LivePanel panel;
    if (!panel.open(options.module_path, options.resource_script, error)) {
        std::fprintf(stderr, "panelbench serve: %s\n", error.c_str());
        return 1;
    }
    LiveServer server(panel);
    if (!server.bind(options.host, options.port, error)) {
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

    std::printf("Live panel page: http://%s:%d/\nCtrl-C stops it.\n", options.host.c_str(),
                server.port());
    std::fflush(stdout);
    bool served = server.run();

    kill(getpid(), SIGUSR1);  // stays pending, blocked, if a signal stopped the server
    signal_waiter.join();
    panel.stop();
    std::printf("Stopped.\n");
    if (!served) {
        std::fprintf(stderr, "panelbench serve: serving on %s:%d failed\n", options.host.c_str(),
                     server.port());
        return 1;
    }
    return 0;
}
