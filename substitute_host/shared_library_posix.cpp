// Shared libraries with dlopen.
#include <dlfcn.h>

#include "substitute_host/shared_library.h"

void *open_shared_library(const std::string &path, std::string &reason) {
    // RTLD_NOW makes an unresolved symbol fail here and not at a later call; RTLD_LOCAL keeps the
    // library's symbols from libraries loaded afterwards.
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *why = dlerror();
        reason = why ? why : "unknown error";
    }
    return library;
}

void *find_shared_library_export(void *library, const char *name) {
    return dlsym(library, name);
}

void close_shared_library(void *library) { dlclose(library); }
