// The DLL's entry point, which the loader calls itself: the module is linked
// without the runtime's start-up code (module/CMakeLists.txt), as it needs
// no work on load, unload or thread start. Reports success for every reason.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
