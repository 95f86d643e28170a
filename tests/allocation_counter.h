// Counts the heap allocations the whole process makes, the module's
// included, while counting is on. The build picks how they are seen: by
// replacing malloc and its kin natively, or through the sanitizer
// allocator's hook under AddressSanitizer, which owns malloc there.
#pragma once

#include <stddef.h>

void start_counting_allocations();
// The allocations made since the start; counting stops.
size_t stop_counting_allocations();

// Called by the allocation seam for every allocation.
void note_allocation();
