#include "bench/session/built_in_memories.h"

#include <sstream>

#include "bench/radio_controls.h"
#include "bench/scenario/scenario_parser.h"
#include "bench/session/panel_session.h"

namespace {

// Up to channel 4, the first move only taking hold: the last tuning heard
// is channel 4's, whether the set-up or a step sent it; steps past 4 send
// nothing. Then, from the action at TURNING_DOWN on, down to channel 1:
// channels 3, 2 and 1 in turn.
std::string selector_turns() {
    const std::string step = std::to_string(SELECTOR_DRAG_PX);
    return "0 place radio\n0 press selector\n0 drag -" + step + " 0 5\n0 release\n" +
           "0 press selector\n0 drag " + step + " 0 4\n0 release\n";
}
constexpr size_t TURNING_DOWN = 4;

}  // namespace

std::vector<unsigned> learn_built_in_memories(const std::string &module_path) {
    std::istringstream lines(selector_turns());
    Scenario turns;
    std::string error;
    if (!parse_scenario(lines, "built-in memories", turns, error)) return {};
    std::string empty_profile = make_temporary_folder("panelbench-built-in");
    if (empty_profile.empty()) return {};
    std::vector<unsigned> heard;
    size_t heard_up = 0;
    bool played = false;
    {
        PanelSession session;
        session.on_key_event = [&heard](const KeyEvent &event) {
            if (event.id == KEY_COM_RADIO_SET) heard.push_back(event.value);
        };
        played = session.open(module_path, empty_profile, error);
        for (size_t i = 0; played && i < turns.actions.size(); ++i) {
            if (i == TURNING_DOWN) heard_up = heard.size();
            played = session.apply(turns.actions[i], error);
        }
    }  // the module is unloaded here
    remove_folder(empty_profile);
    if (!played || heard_up == 0 || heard.size() != heard_up + size_t(MEMORY_CHANNELS) - 1) return {};
    return {heard[heard_up + 2], heard[heard_up + 1], heard[heard_up], heard[heard_up - 1]};
}
