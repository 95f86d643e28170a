// A PANELS table in which every service is a trap: a module that calls a
// service the host does not offer ends the process (and so fails the test
// or the fuzz run) with the service's name on stderr. Each host made here (the substitute host, the fuzz host,
// the benchmarks' and the allocation test's tables) starts from this table
// and fills in the services a gauge module may call.
#pragma once

#include "host/gauges.h"

// The table with its linkage words (ModuleVersion FS9LINK_VERSION, the rest
// 0) and every one of its 80 services a trap.
PANELS panels_with_traps();

// The name of the PANELS word at `index` (0 to 85), e.g. "lookup_var" at 40.
const char *panels_word_name(int index);
