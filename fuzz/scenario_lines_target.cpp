// Fuzz target: any bytes as a scenario file. A file the parser takes must
// give, for each action, a line that the parser reads back as the same
// action (the recorder writes what it applied that way); one it refuses
// must say so with a message. Only the language is linked: no module, no
// host.
#include <sstream>

#include "bench/scenario/scenario_parser.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char *>(data), size));
    Scenario scenario;
    std::string error;
    if (!parse_scenario(input, "fuzz.scenario", scenario, error)) {
        fuzz_check(!error.empty(), "a refused file gets a message");
        return 0;
    }
    std::string written;
    for (const Action &action : scenario.actions) {
        std::string text;
        if (!scenario_action_text(action, text)) {
            fuzz_check(action.is<ExpectDisplay>() || action.is<Snapshot>() || action.is<Chart>(),
                       "only a text can keep an action from being written");
            return 0;
        }
        written += std::to_string(action.time_ms) + " " + text + "\n";
    }
    std::istringstream again_input(written);
    Scenario again;
    fuzz_check(parse_scenario(again_input, "written.scenario", again, error),
               "the written actions parse");
    fuzz_check(again.actions.size() == scenario.actions.size(), "as many actions");
    for (size_t i = 0; i < again.actions.size(); ++i)
        fuzz_check(same_action(again.actions[i], scenario.actions[i]),
                   "each written action reads back the same");
    return 0;
}
