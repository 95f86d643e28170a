/*
 * Counts noted allocations only between start and stop, through two globals the functions share.
 */
#include "tests/allocation_counter.h"

namespace {
bool counting = false;
size_t allocations = 0;
}  // namespace

void start_counting_allocations() {
    allocations = 0;
    counting = true;
}

size_t stop_counting_allocations() {
    counting = false;
    return allocations;
}

void note_allocation() {
    if (counting) ++allocations;
}
