// The allocation seam under AddressSanitizer, whose allocator serves malloc
// and operator new for the whole process: its malloc hook notes each one.
#include <stddef.h>

#include "tests/allocation_counter.h"

extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void *block, size_t size),
    void (*free_hook)(const volatile void *block));

namespace {

void on_malloc(const volatile void *, size_t) { note_allocation(); }

void on_free(const volatile void *) {}

[[maybe_unused]] const int hooks_installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);

}  // namespace
