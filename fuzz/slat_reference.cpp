/*
 * Decides each cycle whether the slats are out (+1) or in (-1) from the airspeed's trend and a
 * speed limit scaled by the root of the load, then turns that into events. The airspeed and
 * decision kept from one cycle steer the next, so cycles must be fed in order.
 */
#include "fuzz/slat_reference.h"

#include <cmath>

namespace {

const double KNOTS_PER_KMH = 0.539956803;
const double ONE_G = 624.0;  // G_FORCE at 1 g
const double FLAPS_FULL = 9000.0;
const UINT32 DEPLOYED_VALUE = 16383;
const UINT32 RETRACTED_VALUE = 0;

struct BaseSpeeds {
    float up_kmh;
    float down_kmh;
};

// The table of base speeds by the flap value F.
BaseSpeeds base_speeds(double flaps) {
    if (flaps > 0 && flaps < FLAPS_FULL) return {134.33333f, 116.0f};
    if (flaps > FLAPS_FULL) return {105.0f, 105.0f};
    return {145.0f, 120.0f};  // F <= 0, F exactly 9000, or no number
}

}  // namespace

std::vector<KeyEvent> SlatReference::cycle(double airspeed, double variable_325, double flaps,
                                           double variable_351) {
    BaseSpeeds base = base_speeds(flaps);
    float ratio = static_cast<float>(variable_351 / ONE_G);
    // A negative ratio gives NaN, which fails both limit comparisons below: -1 from the falling
    // limit, +1 from the rising one.
    float root = std::sqrt(ratio);
    float up_kmh = base.up_kmh * root;
    float down_kmh = base.down_kmh * root;

    int decision;
    if (previous_airspeed_ < airspeed) {
        // With flaps 0 and 624 for variable_351, the limit is 145 km/h, about 78.3 knots.
        if (1 < variable_325)
            decision = up_kmh * KNOTS_PER_KMH < airspeed ? -1 : +1;
        else
            decision = -1;
    } else if (1 > variable_325) {
        decision = down_kmh * KNOTS_PER_KMH > airspeed ? +1 : -1;
    } else {
        decision = +1;
    }

    std::vector<KeyEvent> events{
        {KEY_SPOILERS_SET, decision == +1 ? DEPLOYED_VALUE : RETRACTED_VALUE}};
    if (previous_decision_ < 1 && decision == +1)
        events.push_back({KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE, 0});
    previous_airspeed_ = static_cast<float>(airspeed);
    previous_decision_ = decision;
    return events;
}
