// The slat controller. Reads airspeed (61, knots), variable 325, flap
// position (328) and a weight value (351), all as 64-bit floats; sends
// KEY_SLATS_SET with 0 (retracted) or 16383 (deployed) every cycle, and
// KEY_SLATS_DEPLOYED each time the slats come out.
//
// The base slat speeds are in km/h for a weight value of 624 and scale with
// the square root of weight / 624. Rising speed retracts the slats above the
// rising threshold while variable 325 is above 1; steady or falling speed
// deploys them below the falling threshold, or whenever 325 is not below 1.
#include "slats/slat_controller.h"

#include <math.h>

#include "module/host_services.h"

static const float FLAPS_FULL = 9000.0f;
static const float UP_KMH_CLEAN = 145.0f;  // F <= 0, or F exactly 9000
static const float DOWN_KMH_CLEAN = 120.0f;
static const float UP_KMH_PARTIAL_FLAPS = 134.33333f;  // 0 < F < 9000
static const float DOWN_KMH_PARTIAL_FLAPS = 116.0f;
static const float UP_KMH_FULL_FLAPS = 105.0f;  // F > 9000
static const float DOWN_KMH_FULL_FLAPS = 105.0f;
static const double REFERENCE_WEIGHT = 624.0;
static const double KNOTS_PER_KMH = 0.539956803;
static const SINT32 DEPLOYED = 1;
static const SINT32 RETRACTED = -1;
static const UINT32 SLATS_DEPLOYED_VALUE = 16383;
static const UINT32 SLATS_RETRACTED_VALUE = 0;

ELEMENT_STATIC_IMAGE slat_placeholder = {
    {ELEMENT_TYPE_STATIC_IMAGE, BITMAP_SLAT_PLACEHOLDER, {0, 0}, 0,
     IMAGE_USE_TRANSPARENCY},  // header
};

float slat_prev_airspeed = 0.0f;
SINT32 slat_prev_state = 0;

static MODULE_VAR airspeed_var = {AIRSPEED, {0}};
static MODULE_VAR g_force_var = {G_FORCE, {0}};
static MODULE_VAR flaps_var = {FLAPS_POSITION, {0}};
static MODULE_VAR weight_var = {AIRCRAFT_WEIGHT, {0}};

struct SlatSpeeds {
    float up_kmh;    // rising threshold
    float down_kmh;  // falling threshold
};

static SlatSpeeds base_speeds_for_flaps(double flaps) {
    if (flaps > 0 && flaps < FLAPS_FULL)
        return {UP_KMH_PARTIAL_FLAPS, DOWN_KMH_PARTIAL_FLAPS};
    if (flaps > FLAPS_FULL) return {UP_KMH_FULL_FLAPS, DOWN_KMH_FULL_FLAPS};
    return {UP_KMH_CLEAN, DOWN_KMH_CLEAN};
}

// Every comparison is strict, and one that fails (NaN included) takes the
// other branch.
static SINT32 decide_slats(double airspeed, double g_force, SlatSpeeds speeds) {
    if (slat_prev_airspeed < airspeed) {
        if (1 < g_force)
            return speeds.up_kmh * KNOTS_PER_KMH < airspeed ? RETRACTED : DEPLOYED;
        return RETRACTED;
    }
    if (1 > g_force)
        return speeds.down_kmh * KNOTS_PER_KMH > airspeed ? DEPLOYED : RETRACTED;
    return DEPLOYED;
}

static void run_slat_cycle(void) {
    double airspeed = refresh_var(airspeed_var).var_value.f;
    double g_force = refresh_var(g_force_var).var_value.f;
    double flaps = refresh_var(flaps_var).var_value.f;
    double weight = refresh_var(weight_var).var_value.f;

    SlatSpeeds speeds = base_speeds_for_flaps(flaps);
    float weight_ratio = static_cast<float>(weight / REFERENCE_WEIGHT);
    float scale = sqrtf(weight_ratio);
    speeds.up_kmh = speeds.up_kmh * scale;
    speeds.down_kmh = speeds.down_kmh * scale;

    SINT32 state = decide_slats(airspeed, g_force, speeds);
    send_key_event(KEY_SLATS_SET,
                   state == DEPLOYED ? SLATS_DEPLOYED_VALUE : SLATS_RETRACTED_VALUE);
    if (slat_prev_state < DEPLOYED && state == DEPLOYED)
        send_key_event(KEY_SLATS_DEPLOYED, 0);

    slat_prev_airspeed = static_cast<float>(airspeed);
    slat_prev_state = state;
}

void FSAPI slat_gauge_callback(GAUGEHDR *, SINT32 service_id, UINT32) {
    if (service_id == PANEL_SERVICE_POST_UPDATE) run_slat_cycle();
}
