// Fuzz target: the slat gauge's four variables (61, 325, 328, 351) as any
// doubles, NaN and infinities included, one set per update cycle, on a fresh
// module. Every cycle must send exactly the events the slat rule gives for
// those values after the cycles before (slat_reference.h): 65786 with 0 or
// 16383 by the decision, then 66718 with 0 when the slats come out.
#include "fuzz/fuzz_host.h"
#include "fuzz/slat_reference.h"

namespace {

const ID32 SLAT_VARIABLES[] = {AIRSPEED, SPOILERS_HANDLE_POS, FLAPS_HANDLE_POS, G_FORCE};
enum { VARIABLE_COUNT = 4 };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    PanelHost &host = fresh_module();
    GaugeInstance *slats = host.place("Becs");
    fuzz_check(slats != nullptr, "the module has the slat gauge");
    fuzz_check(host.key_events().empty(), "setting up the slat gauge sends nothing");

    InputReader input(data, size);
    SlatReference rule;
    while (!input.empty()) {
        double values[VARIABLE_COUNT];
        for (int i = 0; i < VARIABLE_COUNT; ++i) {
            values[i] = input.real();
            host.set_variable(SLAT_VARIABLES[i], values[i]);
        }
        size_t mark = host.key_events().size();
        host.cycle(*slats);
        const std::vector<KeyEvent> &events = host.key_events();
        fuzz_check(std::vector<KeyEvent>(events.begin() + static_cast<long>(mark), events.end()) ==
                       rule.cycle(values[0], values[1], values[2], values[3]),
                   "a cycle sends what the slat rule decides");
    }
    return 0;
}
