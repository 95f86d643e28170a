// The host variables the bench sets, in one table: a scenario names each by
// its host name, its short name or its number; the live page shows the
// first PANEL_VARIABLE_COUNT with a slider each and posts their short
// names, within the slider's range.
#pragma once

#include <cstddef>

#include "host/gauges.h"

struct HostVariable {
    const char *host_name;  // AIRSPEED
    const char *name;       // the short name: airspeed
    const char *number;     // its id as a scenario may write it: 61
    ID32 id;
    // The live page's slider, for the first PANEL_VARIABLE_COUNT.
    const char *label;  // what the page shows
    double min;         // min, max, step and initial in the host's units,
    double max;         // which requests carry too
    double step;        // the page's slider step
    double initial;     // what the host holds when the server starts
    const char *unit;   // the unit the page shows it in: "kt", "g"
    double per_unit;    // the host's units in one of those
};

inline constexpr size_t HOST_VARIABLE_COUNT = 5;
extern const HostVariable HOST_VARIABLES[HOST_VARIABLE_COUNT];

// The variables the slat gauge reads that the page sets, in the order it
// lists them. The spoiler handle is not among them: the slat gauge moves it.
inline constexpr size_t PANEL_VARIABLE_COUNT = 3;
inline const HostVariable *const PANEL_VARIABLES = HOST_VARIABLES;

// The variable of `id`, or null.
const HostVariable *host_variable(ID32 id);

// The live page shows and sends a variable's value to three decimals.
inline constexpr int PAGE_DECIMALS = 3;

// A host value at the page's precision: rounded to PAGE_DECIMALS decimals
// in the host's units (which holds every value the page shows, in its
// unit or in the host's, as the units it shows are whole numbers of the
// host's), the double nearest that decimal, so that the value a recording
// writes is the one the host holds, digit for digit ("100.72" for a ramp
// stopped at 100.71999999999998, "686.4" for 1.1 g posted as
// 686.4000000000001).
double at_page_precision(double host_value);
