// The options of `panelbench serve`.
#include "bench/live/serve_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A refused case does not use host, port and module_path; an accepted one does not use error.
struct OptionsCase {
    std::vector<std::string> arguments;
    bool accepted;
    const char *host;   // when accepted
    int port;
    const char *module_path;
    const char *error;  // part of the error when refused
    const char *name;
};

// The host and port 8321 expected in the first row are the defaults of ServeOptions itself, while
// default.so is set by the test. 65535 and 65536 test both sides of the upper limit, and 80a shows
// that digits followed by other text are refused.
const OptionsCase OPTIONS_CASES[] = {
    {{}, true, "127.0.0.1", 8321, "default.so", "", "defaults: loopback"},
    {{"--port", "0"}, true, "127.0.0.1", 0, "default.so", "", "any free port"},
    {{"--port", "65535"}, true, "127.0.0.1", 65535, "default.so", "", "highest port"},
    {{"--host", "0.0.0.0", "--port", "9000"}, true, "0.0.0.0", 9000, "default.so", "", "another address"},
    {{"--module", "/tmp/TaveloGau.so"}, true, "127.0.0.1", 8321, "/tmp/TaveloGau.so", "", "another module"},
    {{"--port", "65536"}, false, "", 0, "", "--port takes a number", "port too high"},
    {{"--port", "-1"}, false, "", 0, "", "--port takes a number", "negative port"},
    {{"--port", "80a"}, false, "", 0, "", "--port takes a number", "port not a number"},
    {{"--port"}, false, "", 0, "", "--port needs a value", "port without value"},
    {{"--host", ""}, false, "", 0, "", "--host needs a value", "empty host"},
    {{"--verbose"}, false, "", 0, "", "unknown option --verbose", "unknown option"},
};

TEST(ParseServeOptions, ReadsTheOptionsOverTheDefaults) {
    for (const OptionsCase &c : OPTIONS_CASES) {
        SCOPED_TRACE(c.name);
        // A copy, because argv needs writable characters and the case is const. It must stay
        // unchanged while argv points into its strings.
        std::vector<std::string> arguments = c.arguments;
        // Holds the options alone, without a program name in front, as main passes them to a
        // subcommand.
        std::vector<char *> argv;
        for (std::string &argument : arguments) argv.push_back(argument.data());
        ServeOptions options;
        // Set before parsing, so the cases without --module show that the parser leaves a value
        // alone when its option is not given.
        options.module_path = "default.so";
        std::string error;
        EXPECT_EQ(parse_serve_options(static_cast<int>(argv.size()), argv.data(), options, error),
                  c.accepted);
        if (c.accepted) {
            EXPECT_EQ(options.host, c.host);
            EXPECT_EQ(options.port, c.port);
            EXPECT_EQ(options.module_path, c.module_path);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

}  // namespace
