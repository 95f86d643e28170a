// The host's COM frequency (variable 23), read fresh on every call.
#pragma once

#include "host/gauges.h"

UINT32 read_com_frequency_code(void);
