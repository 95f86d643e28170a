// A DLL linked as the module is, without the runtime's start-up code, but
// with start-up work: a variable set by a static constructor, which nothing
// would run. The suite expects the start-up check to find the constructor
// in its link map.
#define WIN32_LEAN_AND_MEAN
#include <stdlib.h>
#include <windows.h>

extern "C" __declspec(dllexport) int seeded_at_load;
int seeded_at_load = rand();

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
