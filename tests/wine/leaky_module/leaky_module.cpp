// A DLL that breaks both rules the export and import check enforces: it
// exports a function and imports from USER32.dll. The suite expects the
// check to name both.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" __declspec(dllexport) int leaky_function(void) { return MessageBeep(MB_OK); }
