// Module loading with LoadLibraryA.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "substitute_host/module_loader.h"

bool load_module(const std::string &path, LoadedModule &module,
                 std::string &error) {
    HMODULE handle = LoadLibraryA(path.c_str());
    if (!handle) {
        error = "cannot load module " + path + ": Windows error " +
                std::to_string(GetLastError());
        return false;
    }
    // GetProcAddress is typed to return a function pointer, but these exports are data records,
    // hence the step through void pointer before the record type.
    auto *linkage = reinterpret_cast<GAUGESLINKAGE *>(
        reinterpret_cast<void *>(GetProcAddress(handle, "Linkage")));
    auto *imports = reinterpret_cast<GAUGESIMPORT *>(
        reinterpret_cast<void *>(GetProcAddress(handle, "ImportTable")));
    if (!linkage || !imports) {
        error = "module " + path + " does not export Linkage and ImportTable";
        FreeLibrary(handle);
        return false;
    }
    // An HMODULE is also what the resource functions take, so this one handle serves both for
    // unloading and for finding the module's bitmaps.
    module.handle = handle;
    module.linkage = linkage;
    module.import_table = imports;
    return true;
}

void unload_module(LoadedModule &module) {
    if (module.handle) FreeLibrary(static_cast<HMODULE>(module.handle));
    module = LoadedModule{};
}
