/*
 * Takes the folder's path from the environment, makes the folder, then sets USERPROFILE, stopping
 * at the first failure.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "tests/wine/case_profile.h"

namespace {

const char CASE_PROFILE_VARIABLE[] = "TAVELO_CASE_PROFILE";

}  // namespace

bool use_case_profile() {
    char folder[MAX_PATH];
    DWORD length = GetEnvironmentVariableA(CASE_PROFILE_VARIABLE, folder, sizeof folder);
    if (length == 0) return true;
    // When the path does not fit, the length returned is the size needed.
    if (length >= sizeof folder) return false;
    if (!CreateDirectoryA(folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    return SetEnvironmentVariableA("USERPROFILE", folder) != 0;
}
