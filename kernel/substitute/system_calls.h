// The table of system calls the memory file's calls go through
// (kernel_control.h describes each entry); tests replace entries.
#pragma once

#include "kernel_control.h"

extern substitute_kernel_system_calls system_calls;
