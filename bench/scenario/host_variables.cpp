/*
 * Holds the table of host variables, finds a row by id, and rounds values to the precision the
 * live page uses.
 */
#include "bench/scenario/host_variables.h"

#include <cmath>

#include "slats/slat_thresholds.h"

// The first PANEL_VARIABLE_COUNT rows must stay first, as PANEL_VARIABLES is this same array. The
// rows after them have no slider, hence the null label and the empty range.
const HostVariable HOST_VARIABLES[HOST_VARIABLE_COUNT] = {
    // host name            name        id     id                   page's label                              min  max    step  initial unit per unit
    {"AIRSPEED",            "airspeed", "61",  AIRSPEED,            "Airspeed (AIRSPEED, knots)",             0,   300,   1,    60,     "kt", 1},
    {"FLAPS_HANDLE_POS",    "flaps",    "328", FLAPS_HANDLE_POS,    "Flap handle (FLAPS_HANDLE_POS): 0 up, 16383 fully down",
                                                                                                              0,   16383, 1,    0,      "",   1},
    {"G_FORCE",             "g_force",  "351", G_FORCE,             "G force (G_FORCE, 624 a g)",
                                                                                                              0,   10 * ONE_G, ONE_G / 100, ONE_G, "g", ONE_G},
    {"SPOILERS_HANDLE_POS", "spoilers", "325", SPOILERS_HANDLE_POS, nullptr,                                  0,   0,     0,    0,      "",   1},
    {"COM_FREQUENCY",       "com",      "23",  COM_FREQUENCY,       nullptr,                                  0,   0,     0,    0,      "",   1},
};

// Callers must allow for null, or pass an id known to be in the table as ramp_at_rate does.
const HostVariable *host_variable(ID32 id) {
    for (const HostVariable &variable : HOST_VARIABLES)
        if (variable.id == id) return &variable;
    return nullptr;
}

// For 100.71999999999998 the scaled value rounds to 100720, and dividing by 1000 gives 100.72. NaN
// and infinity fail the comparison and come back unchanged.
double at_page_precision(double host_value) {
    const double scale = std::pow(10.0, PAGE_DECIMALS);
    double rounded = std::round(host_value * scale);
    // k / 1000 is the double nearest the decimal k/1000; past 2^53 there are
    // no decimals left to round.
    return std::fabs(rounded) < 9007199254740992.0 ? rounded / scale : host_value;
}
