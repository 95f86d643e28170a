/*
 * Picks a pair of base speeds in km/h by flap band, scales both by the square root of the load
 * factor and converts them to knots. The band words repeat the same comparisons, so the two must
 * change together.
 */
#include "bench/slat_speeds.h"

#include <cmath>

#include "slats/slat_thresholds.h"

namespace {

struct BaseSpeeds {
    float retract_kmh, deploy_kmh;
};

BaseSpeeds base_speeds(double flaps_handle) {
    if (flaps_handle > 0 && flaps_handle < FLAPS_FULL)
        return {UP_KMH_PARTIAL_FLAPS, DOWN_KMH_PARTIAL_FLAPS};
    if (flaps_handle > FLAPS_FULL) return {UP_KMH_FULL_FLAPS, DOWN_KMH_FULL_FLAPS};
    // Exactly FLAPS_FULL also lands here, with zero and negative values, because both comparisons
    // above are strict.
    return {UP_KMH_CLEAN, DOWN_KMH_CLEAN};
}

}  // namespace

SlatSpeeds slat_speeds(double flaps_handle, double g_force) {
    BaseSpeeds base = base_speeds(flaps_handle);
    float scale = std::sqrt(static_cast<float>(g_force / ONE_G));
    float retract_kmh = base.retract_kmh * scale;
    float deploy_kmh = base.deploy_kmh * scale;
    return {retract_kmh * KNOTS_PER_KMH, deploy_kmh * KNOTS_PER_KMH};
}

const char *flap_band_words(double flaps_handle) {
    if (flaps_handle > 0 && flaps_handle < FLAPS_FULL) return "between 0 and 9000";
    if (flaps_handle > FLAPS_FULL) return "above 9000";
    if (flaps_handle == FLAPS_FULL) return "exactly 9000";
    return "0 or below";
}

double kept_airspeed(double airspeed_kt) { return static_cast<float>(airspeed_kt); }
