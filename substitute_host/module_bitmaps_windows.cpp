/*
 * Looks up one bitmap resource by number among the module's US English resources, passes its bytes
 * and size to parse_bitmap_resource, and stamps the number on the parsed bitmap.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "substitute_host/module_bitmaps_windows.h"

bool ModuleBitmaps::load(int id, Bitmap &bitmap, std::string &error) {
    HMODULE module = static_cast<HMODULE>(module_);
    const WORD english_us = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);  // 1033
    HRSRC found = FindResourceExA(module, MAKEINTRESOURCEA(2) /* bitmap */,
                                  MAKEINTRESOURCEA(id), english_us);
    if (!found) {
        error = "no bitmap resource " + std::to_string(id) + " in language 1033";
        return false;
    }
    HGLOBAL loaded = LoadResource(module, found);
    // LockResource gives a pointer into the loaded module, so nothing is freed here and the bytes
    // are readable only while the module stays loaded.
    const void *data = loaded ? LockResource(loaded) : nullptr;
    DWORD size = SizeofResource(module, found);
    if (!data) {
        error = "cannot load bitmap resource " + std::to_string(id);
        return false;
    }
    if (!parse_bitmap_resource(static_cast<const uint8_t *>(data), size, bitmap, error)) {
        error = "bitmap resource " + std::to_string(id) + ": " + error;
        return false;
    }
    bitmap.id = id;
    return true;
}
