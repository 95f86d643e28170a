// The real TaveloGau.dll on the substitute host, loaded the way the
// simulator loads it: LoadLibraryA, the two records by GetProcAddress, and
// every bitmap from the module's own resources through the handle that the
// install routine receives.
#pragma once

#include <memory>
#include <string>

#include "substitute_host/module_bitmaps_windows.h"
#include "substitute_host/panel_host.h"

class ModuleSession {
public:
    // Loads the module; a failure is a failed check, and ready() is false.
    ModuleSession();
    bool ready() const { return host.loaded(); }

    // Places the named gauge; a missing gauge is a failed check.
    GaugeInstance *place(const std::string &name);
    // Each problem the host noticed is a failed check.
    void check_no_host_problems() const;

    PanelHost host;

private:
    std::unique_ptr<ModuleBitmaps> bitmaps_;
};

// The key events the module sent since the host had sent `mark` of them,
// written "id=value, ...", values in hexadecimal, for comparing and printing.
std::string events_since(const PanelHost &host, size_t mark);

// Where the program finds the module (the built DLL, or the file that the
// environment variable TAVELO_MODULE names) and the committed bitmap files.
const char *module_path();
const char *resource_script_path();
