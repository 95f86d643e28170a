// The slat gauge's two speeds as a pilot reads them: where the slats
// retract when the speed rises and where they deploy when it is steady or
// falling, at a flap handle and a G force. They are worked out as the gauge
// works them out: the base speeds of the flap handle's band in km/h, scaled
// by the square root of G_FORCE / 624 in single precision, then in knots.
// The slat sweep finds the same speeds through the gauge itself, and the
// live page's tests hold the two together to the last bit.
#pragma once

#include <string>

struct SlatSpeeds {
    double retract_kt;  // rising past it retracts slats that are out
    double deploy_kt;   // steady or falling below it deploys slats that are in
};

// FLAPS_HANDLE_POS and G_FORCE (624 a g) as the host holds them.
SlatSpeeds slat_speeds(double flaps_handle, double g_force);

// The flap handle's band in words: "between 0 and 9000", "above 9000",
// "exactly 9000", "0 or below".
const char *flap_band_words(double flaps_handle);

// The airspeed as the gauge keeps it for the next cycle's comparison: in
// single precision, so a speed held steady reads as rising where the kept
// value rounded down, and as falling where it rounded up.
double kept_airspeed(double airspeed_kt);
