// The slat gauge in the real DLL: a climb through its rising threshold and a
// descent through its falling one, at the base speeds of flaps up and a
// G force of 624 (145 and 120 km/h, about 78.29 and 64.79 knots).
#include <stdio.h>

#include <string>

#include "tests/wine/check.h"
#include "tests/wine/module_session.h"
#include "tests/wine/wine_cases.h"

namespace {

const double ONE_G = 624.0;
const UINT32 DEPLOYED = 16383;
const UINT32 RETRACTED = 0;

struct SweepLeg {
    double handle;
    int from_kt;
    int to_kt;
    double deployed_below_kt;
    const char *name;
};

const SweepLeg SWEEP[] = {
    {1.2, 60, 90, 78.29, "rising with the handle held at 1.2"},
    {0.9, 90, 50, 64.79, "falling with the handle held at 0.9"},
};

// What one cycle sends: the slat position, and the deployment event when the
// slats have just come out.
std::string expected_events(bool deployed, bool was_deployed) {
    char events[64];
    snprintf(events, sizeof events, "%u=0x%X%s", static_cast<unsigned>(KEY_SPOILERS_SET),
             static_cast<unsigned>(deployed ? DEPLOYED : RETRACTED),
             deployed && !was_deployed ? ", 66718=0x0" : "");
    return events;
}

size_t deployment_events(const PanelHost &host) {
    size_t count = 0;
    for (const KeyEvent &event : host.key_events()) count += event.id == KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE;
    return count;
}

}  // namespace

void slats_deploy_and_retract_on_a_speed_sweep() {
    ModuleSession session;
    GaugeInstance *slats = session.place("Becs");
    if (!slats) return;
    PanelHost &host = session.host;
    host.set_variable(FLAPS_HANDLE_POS, 0.0);
    host.set_variable(G_FORCE, ONE_G);
    bool was_deployed = false;
    for (const SweepLeg &leg : SWEEP) {
        host.set_variable(SPOILERS_HANDLE_POS, leg.handle);
        int step = leg.to_kt > leg.from_kt ? 1 : -1;
        for (int knots = leg.from_kt; knots != leg.to_kt + step; knots += step) {
            CheckContext context(std::string(leg.name) + " at " + std::to_string(knots) + " knots");
            host.set_variable(AIRSPEED, knots);
            size_t mark = host.key_events().size();
            host.cycle(*slats);
            bool deployed = knots < leg.deployed_below_kt;
            CHECK_EQ(events_since(host, mark), expected_events(deployed, was_deployed));
            was_deployed = deployed;
        }
    }
    CHECK_EQ(deployment_events(host), 2u);  // on the first cycle, and below 64.79 knots
    session.check_no_host_problems();
}
