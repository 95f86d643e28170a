// Fuzz target: the slat gauge's four variables (61, 325, 328, 351) as any
// doubles, NaN and infinities included, one set per update cycle, on a fresh
// module. Every cycle must send exactly one 65786, with 0 or 16383, and
// 66718 exactly when the slats deploy after a cycle that had not deployed
// them (the first cycle included).
#include "fuzz/fuzz_host.h"

namespace {

const UINT32 DEPLOYED_VALUE = 16383;
const UINT32 RETRACTED_VALUE = 0;
const ID32 SLAT_VARIABLES[] = {AIRSPEED, SPOILERS_HANDLE_POS, FLAPS_HANDLE_POS, G_FORCE};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    PanelHost &host = fresh_module();
    GaugeInstance *slats = host.place("Becs");
    fuzz_check(slats != nullptr, "the module has the slat gauge");
    fuzz_check(host.key_events().empty(), "setting up the slat gauge sends nothing");

    InputReader input(data, size);
    bool was_deployed = false;
    while (!input.empty()) {
        for (ID32 id : SLAT_VARIABLES) host.set_variable(id, input.real());
        size_t mark = host.key_events().size();
        host.cycle(*slats);

        const std::vector<KeyEvent> &events = host.key_events();
        fuzz_check(events.size() > mark && events[mark].id == KEY_SPOILERS_SET,
                   "a cycle sends 65786 first");
        UINT32 position = events[mark].value;
        fuzz_check(position == RETRACTED_VALUE || position == DEPLOYED_VALUE,
                   "65786 carries 0 or 16383");
        bool deployed = position == DEPLOYED_VALUE;
        size_t expected = mark + 1 + (deployed && !was_deployed ? 1 : 0);
        fuzz_check(events.size() == expected, "66718 exactly on a change to deployed");
        if (events.size() > mark + 1)
            fuzz_check(events[mark + 1].id == KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE && events[mark + 1].value == 0,
                       "the deployment event is 66718 with 0");
        was_deployed = deployed;
    }
    return 0;
}
