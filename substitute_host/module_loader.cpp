// Loading a gauge module and finding its two exported records.
#include "substitute_host/module_loader.h"

#include "substitute_host/shared_library.h"

bool load_module(const std::string &path, LoadedModule &module,
                 std::string &error) {
    std::string reason;
    void *handle = open_shared_library(path, reason);
    if (!handle) {
        error = "cannot load module " + path + ": " + reason;
        return false;
    }
    auto *linkage = static_cast<GAUGESLINKAGE *>(find_shared_library_export(handle, "Linkage"));
    auto *imports = static_cast<GAUGESIMPORT *>(find_shared_library_export(handle, "ImportTable"));
    if (!linkage || !imports) {
        error = "module " + path + " does not export Linkage and ImportTable";
        // `module` has not been written yet, so closing the library here leaves the caller's
        // record as it was before the call.
        close_shared_library(handle);
        return false;
    }
    module.handle = handle;
    module.linkage = linkage;
    module.import_table = imports;
    return true;
}

void unload_module(LoadedModule &module) {
    if (module.handle) close_shared_library(module.handle);
    // The record pointers lead into the library just closed, so they are cleared together with the
    // handle. A second unload then finds a null handle and closes nothing.
    module = LoadedModule{};
}
