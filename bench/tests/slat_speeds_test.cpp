// The slat speeds the live page shows are the real slat gauge's, to the
// last bit: at each flap band and G force the gauge holds the slats at the
// speed itself and moves them at the next double past it. And the speed the
// gauge keeps for its next cycle makes a speed held steady rise or fall as
// the page says.
#include <cmath>

#include "bench/slat_speeds.h"
#include "bench/tests/bench_panel_fixture.h"

namespace {

const double HANDLE_OUT = 2.0;  // the slats read as out above 1
const double HANDLE_IN = 0.5;

class SlatSpeedsTest : public BenchPanelTest {
protected:
    void SetUp() override {
        BenchPanelTest::SetUp();
        ASSERT_NE(place_or_set_up(panel, SLAT_GAUGE_NAME), nullptr);
    }

    // One cycle of the slat gauge with the handle held; true when it sent
    // the slats out.
    bool cycle(double airspeed_kt, double handle) {
        panel.host.set_variable(SPOILERS_HANDLE_POS, handle);
        panel.host.set_variable(AIRSPEED, airspeed_kt);
        panel.host.clear_key_events();
        panel.host.cycle(*panel.slats);
        bool deployed = false;
        for (const KeyEvent &event : panel.host.key_events())
            if (event.id == KEY_SPOILERS_SET) deployed = event.value != 0;
        return deployed;
    }
};

TEST_F(SlatSpeedsTest, TheGaugeMovesTheSlatsJustPastEachSpeed) {
    static const double FLAPS[] = {-1, 0, 1, 4500, 8999.5, 9000, 9000.5, 12000, 16383};
    static const double G_FORCES[] = {0, 312, 624, 1000, 1248, 2496};
    for (double flaps : FLAPS)
        for (double g_force : G_FORCES) {
            SCOPED_TRACE("flaps " + std::to_string(flaps) + ", G_FORCE " + std::to_string(g_force));
            panel.host.set_variable(FLAPS_HANDLE_POS, flaps);
            panel.host.set_variable(G_FORCE, g_force);
            SlatSpeeds speeds = slat_speeds(flaps, g_force);
            double retract = speeds.retract_kt, deploy = speeds.deploy_kt;
            // Rising to the speed, out: they stay; just past it, they retract.
            cycle(retract - 1, HANDLE_OUT);
            EXPECT_TRUE(cycle(retract, HANDLE_OUT)) << "rising to " << retract;
            cycle(retract - 1, HANDLE_OUT);
            EXPECT_FALSE(cycle(std::nextafter(retract, INFINITY), HANDLE_OUT))
                << "rising past " << retract;
            // Falling to the speed, in: they stay; just below it, they deploy.
            cycle(deploy + 1, HANDLE_IN);
            EXPECT_FALSE(cycle(deploy, HANDLE_IN)) << "falling to " << deploy;
            cycle(deploy + 1, HANDLE_IN);
            EXPECT_TRUE(cycle(std::nextafter(deploy, -INFINITY), HANDLE_IN))
                << "falling below " << deploy;
        }
}

TEST_F(SlatSpeedsTest, ASpeedHeldSteadyRisesOrFallsAsItsKeptCopyRounds) {
    // Out and above the retract speed at flaps 0 and 1 g: a speed that
    // counts as rising retracts them, one that counts as steady or falling
    // keeps them out.
    static const struct {
        double airspeed_kt;
        bool rising;
    } CASES[] = {{100.1, true}, {100.3, false}, {100.5, false}, {250.7, true}, {99.9, false}};
    panel.host.set_variable(FLAPS_HANDLE_POS, 0);
    panel.host.set_variable(G_FORCE, 624);
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.airspeed_kt);
        EXPECT_EQ(kept_airspeed(c.airspeed_kt) < c.airspeed_kt, c.rising);
        cycle(c.airspeed_kt, HANDLE_OUT);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cycle(c.airspeed_kt, HANDLE_OUT), !c.rising) << "held, cycle " << i;
    }
}

}  // namespace
