// The DLL entry point: the module needs no work on load, unload or thread
// start, and reports success for every reason.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
