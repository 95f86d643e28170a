// Module loading with dlopen.
#include <dlfcn.h>

#include "substitute_host/module_loader.h"

bool load_module(const std::string &path, LoadedModule &module,
                 std::string &error) {
    // RTLD_NOW makes an unresolved function fail here instead of at its first call. RTLD_LOCAL
    // keeps this module's Linkage and ImportTable out of symbol lookup for libraries loaded later.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so it is called once and the result kept.
        const char *why = dlerror();
        error = "cannot load module " + path + ": " + (why ? why : "unknown error");
        return false;
    }
    auto *linkage = static_cast<GAUGESLINKAGE *>(dlsym(handle, "Linkage"));
    auto *imports = static_cast<GAUGESIMPORT *>(dlsym(handle, "ImportTable"));
    if (!linkage || !imports) {
        error = "module " + path + " does not export Linkage and ImportTable";
        dlclose(handle);
        return false;
    }
    module.handle = handle;
    module.linkage = linkage;
    module.import_table = imports;
    return true;
}

void unload_module(LoadedModule &module) {
    if (module.handle) dlclose(module.handle);
    module = LoadedModule{};
}
