// `panelbench serve`: loads the module, places both gauges, and serves the
// live page until SIGINT, SIGTERM or SIGHUP, which the server takes on its own
// io_context; the module is unloaded as the command returns, and a
// temporary profile is removed after it.
#include "bench/serve_command.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "bench/bench_panel.h"
#include "bench/commands.h"
#include "bench/printable_text.h"
#include "bench/live/connection_cap.h"
#include "bench/live/host_check.h"
#include "bench/live/live_panel.h"
#include "bench/live/panel_window_watch.h"
#include "bench/memory_file.h"
#include "bench/output_file.h"
#include "bench/render_panel.h"

namespace fs = std::filesystem;

namespace {

constexpr int DEFAULT_PORT = 8321;
constexpr int MAX_PORT = 65535;
constexpr const char *DEFAULT_HOST = "127.0.0.1";

constexpr int MAX_TIMEOUT_MS = 3600 * 1000;

// What serve takes; the readers fill the settings.
struct ServeSettings {
    int port = DEFAULT_PORT;
    int cycle_speed = 1;
};

CommandRows serve_rows(ServeSettings &settings) {
    const ServerTimeouts defaults;
    auto ms = [](std::chrono::milliseconds timeout) { return std::to_string(timeout.count()); };
    return {"serve",
            "usage: panelbench serve [--port P] [--host ADDR] [--module FILE] [--profile DIR]\n"
            "                        [--record FILE] [--cycle-speed N] [--idle-timeout MS]\n"
            "                        [--request-timeout MS] [--stream-write-timeout MS]\n"
            "                        [--panel FILE [--window NAME]]\n\n"
            "Serves the live panel page: the radio face to work with the mouse, its display,\n"
            "COM frequency and memories, the key events as they are sent, and the slat\n"
            "gauge: the slats' state as the spoiler handle (SPOILERS_HANDLE_POS) shows it,\n"
            "the speeds where they retract and deploy at the flap handle and G force set,\n"
            "the airspeed, flap handle and G force, and a climb/descent ramp. The radio\n"
            "updates first, then the slat gauge. Record, Mark and Stop on the page make a\n"
            "scenario of what is done that `panelbench run` replays on the same update cycles.\n"
            "Ctrl-C stops it. Exit code 0 when stopped,\n"
            "2 when it cannot serve (bad option, port in use, module that cannot be used).\n\n",
            {
                {"--port", "P", "the port (default " + std::to_string(DEFAULT_PORT) +
                                    "; 0 picks a free one)",
                 whole_number("--port", 0, MAX_PORT, settings.port)},
                {"--host", "ADDR", std::string("the address to serve on (default ") + DEFAULT_HOST +
                                       ", this machine only);\n"
                                       "on any other, whoever can reach it can drive the panel",
                 nullptr},
                {"--module", "FILE", std::string("the gauge module (default: ") +
                                         default_module_path() + ")", nullptr},
                {"--profile", "DIR", "keep the radio's memory file under DIR (default: a fresh\n"
                                     "temporary folder, removed when the server stops)", nullptr},
                {"--record", "FILE", "records from the start, as the page's Record does, and writes\n"
                                     "the recording (the one under way, or the last one stopped)\n"
                                     "to FILE as a scenario when the server stops; `panelbench run\n"
                                     "FILE` replays it", nullptr},
                {"--panel", "FILE", "shows a window of this panel.cfg as `render --panel` draws it,\n"
                                    "the radio driven at its place and size there; each save of\n"
                                    "the file or of its bitmap lays the window out again", nullptr},
                {"--window", "NAME", "the window, by its section name (Window02) or its title\n"
                                     "(\"Radio Stack\"); default: the first that places a TaveloGau gauge",
                 nullptr},
                {"--cycle-speed", "N", "runs the update cycles N times as often (1 to " +
                                           std::to_string(MAX_CYCLE_SPEED) + ", default\n"
                                           "1: the simulator's 18 a second); the panel's clock still\n"
                                           "counts each cycle as 1/18 s, so recordings replay the same",
                 whole_number("--cycle-speed", 1, MAX_CYCLE_SPEED, settings.cycle_speed)},
                {"--idle-timeout", "MS", "a connection that sends nothing this long closes\n"
                                         "(default " + ms(defaults.idle) + ")",
                 nullptr, 29},
                {"--request-timeout", "MS", "a request not whole this long after its first byte\n"
                                            "gets 408 (default " + ms(defaults.request) + ")",
                 nullptr, 29},
                {"--stream-write-timeout", "MS", "an event stream whose page takes nothing this long\n"
                                                 "closes (default " + ms(defaults.stream_write) + ")",
                 nullptr, 29},
            },
            17, ""};
}

int cannot_serve(const std::string &error) { return report_error("serve", error, EXIT_USAGE); }

// What to try when the port cannot be listened on.
const char *bind_hint(int error_number) {
    switch (error_number) {
    case EADDRINUSE: return " (the port is taken; --port 0 picks a free one)";
    case EACCES: return " (ports below 1024 need privileges; --port 0 picks a free one)";
    default: return " (--host takes an address of this machine; --port 0 picks a free port)";
    }
}

// FILE of --record: its folder must be there and writable, and FILE no folder.
bool check_record_path(const std::string &path, std::string &error) {
    std::error_code failure;
    fs::path folder = fs::path(path).parent_path();
    if (fs::is_directory(path, failure)) {
        error = "cannot record into " + path + ": it is a folder";
        return false;
    }
    if (!folder.empty() && !fs::is_directory(folder, failure)) {
        error = "cannot record into " + path + ": no folder " + folder.string();
        return false;
    }
    // The file is written under a temporary name beside it and renamed.
    std::string writable = folder.empty() ? "." : folder.string();
    int reason = 0;
    if (std::string problem = folder_write_problem(writable, reason); !problem.empty()) {
        error = "cannot record into " + path + ": " + problem;
        return false;
    }
    return true;
}

// Writes the recording to `path`, whole or not at all; when it cannot, into
// a temporary folder, so that the recording is not lost.
bool write_recording(const std::string &path, const std::string &scenario) {
    std::string error;
    if (write_file_atomically(path, scenario, error)) {
        std::printf("Recording written to %s\n", printable_text(path).c_str());
        return true;
    }
    std::string kept = make_temporary_folder("panelbench-recording");
    std::string fallback = kept.empty() ? "" : kept + "/" + RECORDED_FILE_NAME;
    std::string second;
    if (!fallback.empty() && write_file_atomically(fallback, scenario, second))
        error += "; the recording is in " + fallback;
    report_error("serve", error, EXIT_USAGE);
    return false;
}

// Below this cap the server would be of little use: it refuses to start.
constexpr size_t MIN_CONNECTION_CAP = 8;

// Raises the open-file limit toward its hard limit, as far as the full
// connection cap needs, as servers do, and gives the cap that fits under
// the limit then, with the limit.
size_t connection_cap_for_open_files(uint64_t &open_files) {
    const uint64_t needed = open_files_needed(MAX_OPEN_CONNECTIONS);
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        open_files = needed;
        return MAX_OPEN_CONNECTIONS;
    }
    if (limit.rlim_cur < needed) {
        rlimit raised = limit;
        raised.rlim_cur = std::min<rlim_t>(limit.rlim_max, needed);  // RLIM_INFINITY is the largest
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    open_files = limit.rlim_cur;
    return cap_within_open_files(open_files, MAX_OPEN_CONNECTIONS);
}

// From the stop on, what it began is finished though another stop signal
// comes: Ctrl-C pressed again, or the end of the program that started the
// server, which the system may tell once for each of its threads
// (PR_SET_PDEATHSIG). Blocked, they are never delivered.
void block_stop_signals() {
    sigset_t stops;
    sigemptyset(&stops);
    for (int stop : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, stop);
    sigprocmask(SIG_BLOCK, &stops, nullptr);
}

// The profile folder a serve made for itself, removed as the command
// returns, after the panel has unloaded the module.
struct TemporaryProfile {
    std::string folder;
    ~TemporaryProfile() {
        block_stop_signals();
        remove_folder(folder);
    }
};

}  // namespace

bool parse_server_timeouts(const CommandLine &line, ServerTimeouts &timeouts, std::string &error) {
    auto read = [&](const char *option, std::chrono::milliseconds &timeout) {
        int ms = static_cast<int>(timeout.count());
        if (!option_int(line, option, 1, MAX_TIMEOUT_MS, ms, error)) return false;
        timeout = std::chrono::milliseconds(ms);
        return true;
    };
    return read("--idle-timeout", timeouts.idle) && read("--request-timeout", timeouts.request) &&
           read("--stream-write-timeout", timeouts.stream_write);
}

int serve_command(int argc, char **argv) {
    CommandLine line;
    std::string error;
    ServeSettings settings;
    if (int code = start_command(serve_rows(settings), argc, argv, line); code >= 0) return code;
    const int port = settings.port, cycle_speed = settings.cycle_speed;
    ServerTimeouts timeouts;  // read by parse_server_timeouts, which the tests hold
    if (!parse_server_timeouts(line, timeouts, error)) return usage_error("serve", error);
    if (!line.positional.empty())
        return usage_error("serve", "unexpected argument '" + line.positional[0] + "'");
    if (line.has("--window") && !line.has("--panel")) return usage_error("serve", WINDOW_WITHOUT_PANEL);
    std::string record_path = line.get("--record", "");
    if (!record_path.empty() && !check_record_path(record_path, error)) return cannot_serve(error);
    std::string host = line.get("--host", DEFAULT_HOST);
    uint64_t open_files = 0;
    size_t connection_cap = connection_cap_for_open_files(open_files);
    if (connection_cap < MIN_CONNECTION_CAP) {
        return cannot_serve("the open-file limit (ulimit -n) is " + std::to_string(open_files) +
                            ": serve needs at least " + std::to_string(open_files_needed(MIN_CONNECTION_CAP)));
    }

    TemporaryProfile temporary;  // removed after the panel has gone
    LivePanel panel;
    LiveServer server(panel, timeouts);
    // A signal from here on stops the server as soon as it runs: one that
    // comes while it starts still ends it as a stop does, its temporary
    // profile removed.
    server.stop_on_signals();
    server.set_connection_cap(connection_cap);
    std::string profile = line.get("--profile", "");
    if (profile.empty()) {
        profile = temporary.folder = make_temporary_folder("panelbench-profile");
        if (profile.empty()) return cannot_serve("cannot create a temporary profile folder");
    }

    std::signal(SIGPIPE, SIG_IGN);  // a page closed mid-reply is an error return, not an exit

    panel.set_cycle_speed(cycle_speed);
    std::string module = line.get("--module", default_module_path());
    const std::string panel_path = line.get("--panel", ""), window_name = line.get("--window", "");
    GaugeSizes gauge_sizes;  // learnt before the panel holds the module, for every layout
    WindowLayout window;
    if (line.has("--panel")) {
        if (!learn_gauge_sizes(module, gauge_sizes, error) ||
            !lay_out_panel(panel_path, window_name, gauge_sizes, window, error))
            return cannot_serve(error);
        for (const std::string &warning : window.warnings) report_error("serve", warning, 0);
        std::fputs(placement_text(window).c_str(), stdout);
        panel.show_window(window);
    }
    if (!panel.open(module, profile, error)) return cannot_serve(error);
    if (!temporary.folder.empty()) panel.mark_profile_temporary();
    if (!record_path.empty() && !panel.start_recording(error)) return cannot_serve(error);
    if (!server.bind(host, port, error)) return cannot_serve(error + bind_hint(server.bind_errno()));
    // Edits of the panel.cfg and its bitmap, followed on the server's thread.
    PanelWindowWatch watch(server.context(), panel, panel_path, window_name, gauge_sizes);
    if (line.has("--panel")) {
        if (watch.start(window, error))
            server.at_stop([&watch] { watch.close(); });
        else
            report_error("serve", "warning: " + error + "; edits of the panel.cfg are not followed", 0);
    }
    if (connection_cap < MAX_OPEN_CONNECTIONS) {
        report_error("serve", "warning: at most " + std::to_string(connection_cap) + " connections at once, not " +
                                  std::to_string(MAX_OPEN_CONNECTIONS) + ": the open-file limit (ulimit -n) is " +
                                  std::to_string(open_files) + "; " +
                                  std::to_string(open_files_needed(MAX_OPEN_CONNECTIONS)) + " gives them all",
                     0);
    }

    if (!server.loopback_only())
        report_error("serve", "warning: " + host + " is not a loopback address: anyone who can reach it can "
                     "open the page, drive the panel and store memories (the page has no login)", 0);
    std::string link = memory_file_link_warning(profile);
    if (!link.empty()) report_error("serve", "warning: " + link, 0);
    std::string unkept = why_stores_cannot_be_kept(profile);
    if (!unkept.empty()) report_error("serve", "warning: the radio's stores will not be kept: " + unkept, 0);
    std::printf("Live panel page: %s\nMemories: %s%s\nCtrl-C stops it.\n", page_url(host, server.port()).c_str(),
                memory_file_path(profile).c_str(),
                temporary.folder.empty() ? "" : " (a temporary profile, removed when the server stops; "
                                                "--profile DIR keeps them)");
    std::fflush(stdout);
    bool served = server.run();
    block_stop_signals();
    std::printf("Stopped.\n");
    if (!record_path.empty() && !write_recording(record_path, panel.finish_recording())) return EXIT_USAGE;
    if (!served) return cannot_serve("serving on " + page_url(host, server.port()) + " failed");
    return 0;
}
