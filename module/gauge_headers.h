// The module's two gauge headers, as the host finds them in Linkage.
#pragma once

#include "host/gauges.h"

extern GAUGEHDR radio_gauge_header;  // "Com_AR3201"
extern GAUGEHDR slat_gauge_header;   // "Becs"
