// The kernel services the gauges use, on Windows: the real ones.
// The build picks this file or the substitute beside it; both give the same
// names and results.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#define KERNEL_PATH_SEPARATOR "\\"
