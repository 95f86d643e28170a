// The options of `panelbench serve`.
#pragma once

#include <string>

struct ServeOptions {
    std::string host = "127.0.0.1";  // loopback unless --host asks otherwise
    int port = 8321;                 // 0 takes a free port
    std::string module_path;         // the native module
    std::string resource_script;     // names the module's bitmap files
    bool help = false;
};

extern const char *const SERVE_USAGE;

// Reads `--port P`, `--host ADDR`, `--module PATH`, `--resources RC` and
// `--help` over the defaults already in `options`.
bool parse_serve_options(int argc, char **argv, ServeOptions &options, std::string &error);
