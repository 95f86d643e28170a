// The DLL's life in a process: its entry point accepts the process attach
// of each load, the thread attach and detach of a thread that starts and
// ends while it is loaded, and the process detach of an unload; and a load
// after an unload starts from the module's initial state.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "tests/wine/check.h"
#include "tests/wine/module_session.h"
#include "tests/wine/radio_pilot.h"
#include "tests/wine/wine_cases.h"

namespace {

const char MODULE_FILE_NAME[] = "TaveloGau.dll";
const DWORD THREAD_WAIT_MS = 5000;

DWORD WINAPI thread_that_ends_at_once(LPVOID) { return 0; }

bool run_a_thread() {
    HANDLE thread = CreateThread(nullptr, 0, thread_that_ends_at_once, nullptr, 0, nullptr);
    if (!thread) return false;
    bool ended = WaitForSingleObject(thread, THREAD_WAIT_MS) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
}

}  // namespace

void the_dll_outlives_threads_and_loads_afresh_after_unloading() {
    {
        ModuleSession session;
        GaugeInstance *radio = session.place("Com_AR3201");
        if (!radio) return;
        CHECK(GetModuleHandleA(MODULE_FILE_NAME) != nullptr);
        RadioPilot pilot(session.host, *radio);
        pilot.turn_power(2);
        CHECK_EQ(pilot.element_value(ELEMENT_POWER_INDICATOR), -16.0);
        CHECK(run_a_thread());
        CHECK_EQ(pilot.element_value(ELEMENT_POWER_INDICATOR), -16.0);
        session.host.unload();
        CHECK(GetModuleHandleA(MODULE_FILE_NAME) == nullptr);
    }
    ModuleSession session;
    GaugeInstance *radio = session.place("Com_AR3201");
    if (!radio) return;
    RadioPilot pilot(session.host, *radio);
    CHECK_EQ(pilot.element_value(ELEMENT_POWER_INDICATOR), 0.0);  // off, as at first load
    CHECK_EQ(pilot.display(), std::string());
    session.check_no_host_problems();
}
