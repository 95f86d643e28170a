// The slat gauge's rule, written out from its table and formula, for the
// slat_inputs target to hold the module to: the flap band's base speeds in
// km/h, scaled by the root of variable 351 over 624 in single precision,
// compared in knots with the airspeed, rising or not, beside variable 325.
#pragma once

#include <vector>

#include "substitute_host/panel_host.h"

class SlatReference {
public:
    // The key events one update cycle must send for these variable values
    // (61, 325, 328, 351), and the state it leaves for the next.
    std::vector<KeyEvent> cycle(double airspeed, double variable_325, double flaps,
                                double variable_351);

private:
    float previous_airspeed_ = 0.0f;
    int previous_decision_ = 0;  // +1 deployed, -1 retracted, 0 before the first
};
