// The slat gauge: thresholds by flap band and G force, the hysteresis of
// rising and falling speed, and the deployment event.
#include <cmath>
#include <limits>

#include "tests/module_fixture.h"

namespace {

const UINT32 DEPLOYED = 16383;
const UINT32 RETRACTED = 0;

class SlatControllerTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        set_inputs(1.0, 0.0, 624.0);
    }

    void set_inputs(double handle, double flaps, double g_force) {
        host.set_variable(SPOILERS_HANDLE_POS, handle);
        host.set_variable(FLAPS_HANDLE_POS, flaps);
        host.set_variable(G_FORCE, g_force);
    }

    // One cycle at `airspeed` knots; the slat events it sent.
    std::vector<KeyEvent> cycle_at(GaugeInstance &slats, double airspeed) {
        host.set_variable(AIRSPEED, airspeed);
        size_t mark = host.key_events().size();
        host.service(slats, PANEL_SERVICE_POST_UPDATE);
        return events_since(mark);
    }

    UINT32 position_at(GaugeInstance &slats, double airspeed) {
        std::vector<KeyEvent> sent = cycle_at(slats, airspeed);
        EXPECT_FALSE(sent.empty());
        EXPECT_EQ(sent.front().id, KEY_SPOILERS_SET);
        return sent.empty() ? 0xDEAD : sent.front().value;
    }

    // The speed, to 0.01 kt, at which a rising sweep retracts the slats.
    double retract_speed(double handle, double flaps, double g_force) {
        set_inputs(handle, flaps, g_force);
        GaugeInstance &slats = place_slats();
        for (int hundredths = 0; hundredths < 30000; ++hundredths)
            if (position_at(slats, hundredths / 100.0) == RETRACTED) return hundredths / 100.0;
        return -1;
    }

    // The speed, to 0.01 kt, at which a falling sweep deploys them again.
    double deploy_speed(double handle, double flaps, double g_force) {
        set_inputs(handle, flaps, g_force);
        GaugeInstance &slats = place_slats();
        for (int hundredths = 30000; hundredths > 0; --hundredths)
            if (position_at(slats, hundredths / 100.0) == DEPLOYED) return hundredths / 100.0;
        return -1;
    }
};

struct ThresholdCase {
    double flaps;
    double g_force;
    double up_kt;    // retracting above this, speed rising
    double down_kt;  // deploying below this, speed falling
    const char *name;
};

TEST_F(SlatControllerTest, ThresholdsForEachFlapBandAndGForce) {
    static const ThresholdCase CASES[] = {
        {0, 624, 78.29, 64.79, "flaps 0"},
        {-5, 624, 78.29, 64.79, "flaps below 0"},
        {9000, 624, 78.29, 64.79, "flaps exactly 9000"},
        {1, 624, 72.53, 62.63, "flaps 1"},
        {8999, 624, 72.53, 62.63, "flaps 8999"},
        {9001, 624, 56.70, 56.70, "flaps above 9000"},
        {16383, 624, 56.70, 56.70, "full flaps"},
        {0, 4 * 624, 156.59, 129.59, "4 g doubles both"},
    };
    for (const ThresholdCase &c : CASES) {
        SCOPED_TRACE(c.name);
        // Rising speed retracts just past `up` (the handle held above 1);
        // falling speed deploys just below `down` (held below 1).
        EXPECT_NEAR(retract_speed(1.2, c.flaps, c.g_force), c.up_kt, 0.015);
        EXPECT_NEAR(deploy_speed(0.8, c.flaps, c.g_force), c.down_kt, 0.015);
    }
}

struct SlatCycle {
    double handle;
    double airspeed;
    UINT32 expected;
};

struct SlatSequenceCase {
    std::vector<SlatCycle> cycles;  // from a fresh module: the previous speed is 0
    const char *name;
};

TEST_F(SlatControllerTest, PositionsAlongSpeedSequences) {
    const SlatSequenceCase CASES[] = {
        {{{1.2, 70, DEPLOYED}, {1.2, 75, DEPLOYED}, {1.2, 78.28, DEPLOYED},
          {1.2, 78.30, RETRACTED}, {1.2, 90, RETRACTED}},
         "rising through 70 kt, the handle above 1: retracts past 78.29 kt"},
        {{{1.0, 1, RETRACTED}, {1.0, 10, RETRACTED}, {1.0, 70, RETRACTED}, {1.0, 200, RETRACTED}},
         "rising with the handle at exactly 1: retracted at any speed"},
        {{{1.0, 0, DEPLOYED}, {1.0, 0, DEPLOYED}}, "standing still with the handle at 1: deployed"},
        {{{1.0, 200, RETRACTED}, {1.0, 200, DEPLOYED}, {1.0, 150, DEPLOYED}},
         "steady or falling with the handle not below 1: deployed at any speed"},
        {{{1.2, 70, DEPLOYED}, {1.2, 85, RETRACTED}, {0.8, 70, RETRACTED}, {0.8, 64, DEPLOYED}},
         "between 64.79 and 78.29 kt the position depends on the direction"},
    };
    for (const SlatSequenceCase &c : CASES) {
        SCOPED_TRACE(c.name);
        reload_module();
        GaugeInstance &slats = place_slats();
        for (const SlatCycle &cycle : c.cycles) {
            set_inputs(cycle.handle, 0, 624);
            EXPECT_EQ(position_at(slats, cycle.airspeed), cycle.expected) << cycle.airspeed << " kt";
        }
    }
}

TEST_F(SlatControllerTest, DeploymentEventOnTheFirstCycleAndOnEachChangeToDeployed) {
    set_inputs(1.0, 0, 624);
    GaugeInstance &slats = place_slats();
    EXPECT_EQ(cycle_at(slats, 0.0), (std::vector<KeyEvent>{{KEY_SPOILERS_SET, DEPLOYED}, {KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE, 0}}));
    EXPECT_EQ(cycle_at(slats, 0.0), (std::vector<KeyEvent>{{KEY_SPOILERS_SET, DEPLOYED}})) << "a run sends it once";
    EXPECT_EQ(cycle_at(slats, 0.0), (std::vector<KeyEvent>{{KEY_SPOILERS_SET, DEPLOYED}}));
    EXPECT_EQ(cycle_at(slats, 10.0), (std::vector<KeyEvent>{{KEY_SPOILERS_SET, RETRACTED}}));
    EXPECT_EQ(cycle_at(slats, 10.0), (std::vector<KeyEvent>{{KEY_SPOILERS_SET, DEPLOYED}, {KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE, 0}}));
}

TEST_F(SlatControllerTest, AFirstCycleThatRetractsSendsNoDeploymentEvent) {
    set_inputs(1.0, 0, 624);
    GaugeInstance &slats = place_slats();
    EXPECT_EQ(cycle_at(slats, 50.0), (std::vector<KeyEvent>{{KEY_SPOILERS_SET, RETRACTED}}));
}

TEST_F(SlatControllerTest, OnlyTheUpdateServiceRunsTheController) {
    GaugeInstance &slats = place_slats();
    size_t mark = host.key_events().size();
    for (SINT32 service = 0; service < 16; ++service)
        if (service != PANEL_SERVICE_POST_UPDATE) host.service(slats, service);
    EXPECT_TRUE(events_since(mark).empty());
}

TEST_F(SlatControllerTest, InstancesShareOneState) {
    set_inputs(1.0, 0, 624);
    GaugeInstance &first = place_slats();
    GaugeInstance &second = place_slats();
    cycle_at(first, 0.0);
    EXPECT_EQ(cycle_at(second, 0.0), (std::vector<KeyEvent>{{KEY_SPOILERS_SET, DEPLOYED}}))
        << "the second instance sees the first's decision";
}

TEST_F(SlatControllerTest, InputsThatAreNotNumbersTakeTheOtherBranch) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GaugeInstance &slats = place_slats();
    set_inputs(nan, 0, 624);
    EXPECT_EQ(position_at(slats, 10.0), RETRACTED) << "rising, 1 < NaN fails";
    EXPECT_EQ(position_at(slats, 5.0), DEPLOYED) << "falling, 1 > NaN fails";
    set_inputs(0.8, 0, nan);
    EXPECT_EQ(position_at(slats, 4.0), RETRACTED) << "NaN threshold: down * k > S fails";
    set_inputs(0.8, 0, 624);
    EXPECT_EQ(position_at(slats, nan), RETRACTED) << "prev < NaN fails: falling, NaN speed fails";
}

const double KNOTS_PER_KMH = 0.539956803;
const double REFERENCE_WEIGHT = 624.0;

// A threshold in knots as the slat gauge forms it: the value of 351 over
// 624 in double precision, stored as a float; the float square root of
// that; the base speed times the root, stored as a float; that times k in
// double precision.
double threshold_kt(float base_kmh, double weight) {
    float ratio = static_cast<float>(weight / REFERENCE_WEIGHT);
    float root = std::sqrt(ratio);
    float scaled = base_kmh * root;
    return scaled * KNOTS_PER_KMH;
}

// The same threshold with every step in double precision.
double threshold_in_double_kt(double base_kmh, double weight) {
    return base_kmh * std::sqrt(weight / REFERENCE_WEIGHT) * KNOTS_PER_KMH;
}

struct ComparisonCase {
    double flaps;
    double weight;
    float base_kmh;  // the flap band's rising or falling base speed
    bool rising;
    const char *name;
};

class SlatComparisonTest : public SlatControllerTest {
protected:
    // The position a fresh module sends on a cycle at `speed`: reached
    // from 0 with 325 at 1.2 when rising; from 200 kt with 0.8 otherwise.
    UINT32 position_on_reaching(const ComparisonCase &c, double speed) {
        reload_module();
        GaugeInstance &slats = place_slats();
        set_inputs(c.rising ? 1.2 : 0.8, c.flaps, c.weight);
        if (!c.rising) position_at(slats, 200.0);
        return position_at(slats, speed);
    }

    // The decision at `speed` by the rule, against `threshold` in knots.
    static UINT32 decision(const ComparisonCase &c, double speed, double threshold) {
        if (c.rising) return threshold < speed ? RETRACTED : DEPLOYED;
        return threshold > speed ? DEPLOYED : RETRACTED;
    }
};

// Weights whose ratio to 624 has no exact float root, and a speed between
// the threshold formed as the gauge forms it and the one formed in double
// precision throughout: the gauge decides by its own.
TEST_F(SlatComparisonTest, TheScalingIsInSinglePrecision) {
    static const ComparisonCase CASES[] = {
        {0, 700, 145.0f, true, "351 at 700, rising"},
        {0, 700, 120.0f, false, "351 at 700, falling"},
        {0, 800, 145.0f, true, "351 at 800, rising"},
        {0, 800, 120.0f, false, "351 at 800, falling"},
        {1, 1000, 134.33333f, true, "351 at 1000, flaps 1, rising"},
        // No float holds this weight: divided by 624 as a float first, it
        // would give a threshold beyond the speed.
        {0, 700.0003813, 145.0f, true, "351 at 700.0003813, rising"},
    };
    for (const ComparisonCase &c : CASES) {
        SCOPED_TRACE(c.name);
        double in_float = threshold_kt(c.base_kmh, c.weight);
        double in_double = threshold_in_double_kt(c.base_kmh, c.weight);
        double speed = (in_float + in_double) / 2;
        ASSERT_LT(std::min(in_float, in_double), speed);
        ASSERT_LT(speed, std::max(in_float, in_double));
        ASSERT_NE(decision(c, speed, in_float), decision(c, speed, in_double));
        EXPECT_EQ(position_on_reaching(c, speed), decision(c, speed, in_float));
    }
}

// A speed exactly on the threshold, formed as the gauge forms it, fails the
// strict test: rising it stays deployed, falling it stays retracted.
TEST_F(SlatComparisonTest, AThresholdEqualledIsNotPassed) {
    static const ComparisonCase CASES[] = {
        {0, 624, 145.0f, true, "flaps 0, rising"},
        {0, 624, 120.0f, false, "flaps 0, falling"},
        {1, 700, 134.33333f, true, "flaps 1, 351 at 700, rising"},
        {1, 700, 116.0f, false, "flaps 1, 351 at 700, falling"},
    };
    for (const ComparisonCase &c : CASES) {
        SCOPED_TRACE(c.name);
        double speed = threshold_kt(c.base_kmh, c.weight);
        EXPECT_EQ(position_on_reaching(c, speed), c.rising ? DEPLOYED : RETRACTED);
    }
}

}  // namespace
