#include "fuzz/module_image.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace {

struct Range {
    unsigned char *start;
    size_t size;
};

std::vector<Range> writable_ranges;
std::vector<unsigned char> saved_bytes;

struct Search {
    ElfW(Addr) base;
    std::vector<Range> *ranges;
};

// The loader makes the relocated part read-only up to the last page start
// below its end; what lies past that stays writable and is kept with the rest.
int collect_writable(dl_phdr_info *info, size_t, void *data) {
    auto *search = static_cast<Search *>(data);
    if (info->dlpi_addr != search->base) return 0;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t read_only_end = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_GNU_RELRO)
            read_only_end = (info->dlpi_addr + segment.p_vaddr + segment.p_memsz) & ~(page - 1);
    }
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_W)) continue;
        uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        uintptr_t end = start + segment.p_memsz;
        if (start < read_only_end) start = read_only_end < end ? read_only_end : end;
        if (end > start)
            search->ranges->push_back({reinterpret_cast<unsigned char *>(start), end - start});
    }
    return 1;
}

// Unchecked, a word at a time where both sides are aligned: the module's
// globals are surrounded by AddressSanitizer's poisoned red zones, which are
// copied too, and an intercepted memcpy would report them.
#if defined(__clang__)
__attribute__((no_sanitize("address")))
#else
__attribute__((no_sanitize_address))
#endif
void copy_unchecked(unsigned char *to, const unsigned char *from, size_t size) {
    size_t i = 0;
    const bool aligned = (reinterpret_cast<uintptr_t>(to) | reinterpret_cast<uintptr_t>(from)) %
                             sizeof(uint64_t) == 0;
    if (aligned) {
        auto *to_words = reinterpret_cast<volatile uint64_t *>(to);
        auto *from_words = reinterpret_cast<const volatile uint64_t *>(from);
        for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t))
            to_words[i / sizeof(uint64_t)] = from_words[i / sizeof(uint64_t)];
    }
    auto *to_bytes = reinterpret_cast<volatile unsigned char *>(to);
    auto *from_bytes = reinterpret_cast<const volatile unsigned char *>(from);
    for (; i < size; ++i) to_bytes[i] = from_bytes[i];
}

}  // namespace

bool save_module_image(void *handle) {
    link_map *map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return false;
    writable_ranges.clear();
    Search search{map->l_addr, &writable_ranges};
    dl_iterate_phdr(collect_writable, &search);
    size_t total = 0;
    for (const Range &range : writable_ranges) total += range.size;
    saved_bytes.resize(total);
    size_t at = 0;
    for (const Range &range : writable_ranges) {
        copy_unchecked(saved_bytes.data() + at, range.start, range.size);
        at += range.size;
    }
    return total > 0;
}

void restore_module_image() {
    size_t at = 0;
    for (const Range &range : writable_ranges) {
        copy_unchecked(range.start, saved_bytes.data() + at, range.size);
        at += range.size;
    }
}
