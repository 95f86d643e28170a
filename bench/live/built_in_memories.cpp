#include "bench/live/built_in_memories.h"

#include "bench/radio_controls.h"

namespace {

constexpr int SELECTOR_STEP_PX = 16;  // dragging left this far raises the channel by one
constexpr int MEMORY_CHANNELS = 4;

// One selector step: press, a drag that takes hold, a drag `dx` pixels on,
// and the release.
void turn_selector(BenchPanel &bench, int x, int y, int dx) {
    bench.host.mouse_press(*bench.radio, x, y);
    bench.host.mouse_drag(*bench.radio, x, y);
    bench.host.mouse_drag(*bench.radio, x + dx, y);
    bench.host.mouse_release(*bench.radio, x + dx, y);
}

// The values of the KEY_COM_RADIO_SET events sent since the last clear.
std::vector<unsigned> tunings(const PanelHost &host) {
    std::vector<unsigned> values;
    for (const KeyEvent &event : host.key_events())
        if (event.id == KEY_COM_RADIO_SET) values.push_back(event.value);
    return values;
}

}  // namespace

bool learn_built_in_memories(const std::string &module_path, std::vector<unsigned> &codes) {
    codes.clear();
    std::string empty_profile = make_temporary_folder("panelbench-built-in");
    if (empty_profile.empty()) return false;
    {
        BenchPanel bench;
        std::string error;
        int x = 0, y = 0;
        bool placed = open_bench_panel(bench, module_path, empty_profile, error) &&
                      place_or_set_up(bench, RADIO_GAUGE_NAME) &&
                      radio_control_point(bench.host, *bench.radio, "selector", x, y);
        if (placed) {
            // Up to channel 4: the last tuning heard is channel 4's, whether
            // the set-up or a step sent it; steps past 4 send nothing.
            for (int step = 0; step < MEMORY_CHANNELS; ++step) turn_selector(bench, x, y, -SELECTOR_STEP_PX);
            std::vector<unsigned> up = tunings(bench.host);
            bench.host.clear_key_events();
            // Down to channel 1: channels 3, 2 and 1 in turn.
            for (int step = 1; step < MEMORY_CHANNELS; ++step) turn_selector(bench, x, y, SELECTOR_STEP_PX);
            std::vector<unsigned> down = tunings(bench.host);
            if (!up.empty() && down.size() == MEMORY_CHANNELS - 1)
                codes = {down[2], down[1], down[0], up.back()};
        }
    }  // the module is unloaded here
    remove_folder(empty_profile);
    return !codes.empty();
}
