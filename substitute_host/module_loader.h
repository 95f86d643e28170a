// Loading a gauge module file and finding its two exported records, the way
// the simulator does.
#pragma once

#include <string>

#include "host/gauges.h"

struct LoadedModule {
    void *handle = nullptr;  // also the resource handle given to install
    GAUGESLINKAGE *linkage = nullptr;
    GAUGESIMPORT *import_table = nullptr;
};

// Loads `path`; on failure returns false and says why in `error`.
bool load_module(const std::string &path, LoadedModule &module,
                 std::string &error);

// Unloads the module, so that a later load starts from its initial state.
void unload_module(LoadedModule &module);
