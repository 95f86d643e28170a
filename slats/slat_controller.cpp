// The slat controller. Reads AIRSPEED (61, knots), SPOILERS_HANDLE_POS (325,
// the slats' position as the host reports it back), FLAPS_HANDLE_POS (328)
// and G_FORCE (351, about 624 per g), all as 64-bit floats; sends
// KEY_SPOILERS_SET with 0 (retracted) or 16383 (deployed) every cycle, and
// KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE each time the slats come out.
//
// The base slat speeds are in km/h at 1 g (624) and scale with the square
// root of G_FORCE / 624, as stall speeds do. Rising speed retracts slats that
// are out (handle above 1) above the rising threshold; steady or falling
// speed deploys slats that are in (handle below 1) below the falling
// threshold; otherwise they stay out.
#include "slats/slat_controller.h"

#include <math.h>

#include "host/host_services.h"
#include "slats/slat_thresholds.h"

static const SINT32 DEPLOYED = 1;
static const SINT32 RETRACTED = -1;
static const UINT32 SLATS_DEPLOYED_VALUE = 16383;
static const UINT32 SLATS_RETRACTED_VALUE = 0;

ELEMENT_STATIC_IMAGE slat_placeholder = {
    {
        ELEMENT_TYPE_STATIC_IMAGE,  // element_type
        BITMAP_SLAT_PLACEHOLDER,    // resource_id
        {0, 0},                     // position
        {0, 0},                     // previous_position
        {0, 0},                     // ofs
        &slat_gauge_header,         // gauge_header
        0,                          // previous_element
        0,                          // next_element
        0,                          // failure_systems
        IMAGE_USE_TRANSPARENCY,     // image_flags
        0,                          // aircraft_special_instrumentation
        0,                          // reserved
    },
    {0, 0, 0, 0},  // image_data
    0,             // save_buffer
    0,             // hdc
    0,             // hbmp
    0,             // reserved1
    0,             // reserved2
};

float slat_prev_airspeed = 0.0f;
SINT32 slat_prev_state = 0;

static MODULE_VAR airspeed_var = {AIRSPEED, 0, VAR_TYPE_NONE, {0}, {0}};
static MODULE_VAR spoilers_handle_var = {SPOILERS_HANDLE_POS, 0, VAR_TYPE_NONE, {0}, {0}};
static MODULE_VAR flaps_var = {FLAPS_HANDLE_POS, 0, VAR_TYPE_NONE, {0}, {0}};
static MODULE_VAR g_force_var = {G_FORCE, 0, VAR_TYPE_NONE, {0}, {0}};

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

// The base speeds' scale: the square root of G_FORCE / 624, the quotient
// rounded to a float.
static float load_scale(double g_force) {
    return sqrtf(static_cast<float>(g_force / ONE_G));
}

// A base speed in km/h scaled, rounded to a float, then in knots in double
// precision.
static double threshold_knots(float base_kmh, float scale) {
    float threshold_kmh = base_kmh * scale;
    return threshold_kmh * KNOTS_PER_KMH;
}

// Every comparison is strict, and one that fails (NaN included) takes the
// other branch. Only the threshold the decision compares with is worked
// out; the scale, which both need, is worked out first, so that its
// division and square root run while the decision's tests are made.
static SINT32 decide_slats(double airspeed, double spoilers_handle, double flaps,
                           double g_force) {
    float scale = load_scale(g_force);
    if (slat_prev_airspeed < airspeed) {
        if (!(1 < spoilers_handle)) return RETRACTED;
        double up_knots = threshold_knots(base_speeds_for_flaps(flaps).up_kmh, scale);
        return up_knots < airspeed ? RETRACTED : DEPLOYED;
    }
    if (!(1 > spoilers_handle)) return DEPLOYED;
    double down_knots = threshold_knots(base_speeds_for_flaps(flaps).down_kmh, scale);
    return down_knots > airspeed ? DEPLOYED : RETRACTED;
}

// The four records are refreshed one after the other and read once all are
// fresh: each lookup writes only its own record. The state is kept before
// the events go out, so the host's calls come last.
static void run_slat_cycle(void) {
    refresh_var(airspeed_var);
    refresh_var(spoilers_handle_var);
    refresh_var(flaps_var);
    refresh_var(g_force_var);
    double airspeed = airspeed_var.var_value.n;

    SINT32 state = decide_slats(airspeed, spoilers_handle_var.var_value.n,
                                flaps_var.var_value.n, g_force_var.var_value.n);
    bool came_out = state == DEPLOYED && slat_prev_state < DEPLOYED;
    slat_prev_airspeed = static_cast<float>(airspeed);
    slat_prev_state = state;

    trigger_key_event(KEY_SPOILERS_SET,
                   state == DEPLOYED ? SLATS_DEPLOYED_VALUE : SLATS_RETRACTED_VALUE);
    if (came_out) trigger_key_event(KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE, 0);
}

void FSAPI slat_gauge_callback(GAUGEHDR *, SINT32 service_id, UINT_PTR) {
    if (service_id == PANEL_SERVICE_POST_UPDATE) run_slat_cycle();
}
