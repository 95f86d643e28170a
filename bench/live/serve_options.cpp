/*
 * Reads the arguments from left to right into the caller's ServeOptions, so a repeated option
 * keeps its last value. The first bad argument ends the reading with a message and false, and what
 * earlier arguments set stays set. --help is only noted, so a bad option after it still fails.
 */
#include "bench/live/serve_options.h"

#include <cstring>

const char *const SERVE_USAGE =
    "usage: panelbench serve [--port P] [--host ADDR] [--module PATH] [--resources RC]\n"
    "  Serves the live panel page: the radio and the slat gauge on a substitute\n"
    "  host, driven from a browser. --port 0 takes a free port; the page is on\n"
    "  127.0.0.1 unless --host names another address.\n";

namespace {

constexpr int MAX_PORT = 65535;

bool parse_port(const char *text, int &port) {
    size_t length = std::strlen(text);
    // Five digits at most keep the value at 99999 or below, so the int cannot overflow; "70000"
    // gets through here and is refused by MAX_PORT. On failure port keeps its old value.
    if (length == 0 || length > 5) return false;
    int value = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (value > MAX_PORT) return false;
    port = value;
    return true;
}

}  // namespace

bool parse_serve_options(int argc, char **argv, ServeOptions &options, std::string &error) {
    for (int i = 0; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        // Stays null for --port, the one option whose value is parsed as a number rather than
        // stored as text.
        std::string *text = nullptr;
        if (option == "--host") text = &options.host;
        else if (option == "--module") text = &options.module_path;
        else if (option == "--resources") text = &options.resource_script;
        if (option != "--port" && !text) {
            error = "unknown option " + option;
            return false;
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            error = option + " needs a value";
            return false;
        }
        const char *value = argv[++i];
        if (text) {
            *text = value;
        } else if (!parse_port(value, options.port)) {
            error = std::string("--port takes a number from 0 to 65535, not ") + value;
            return false;
        }
    }
    return true;
}
