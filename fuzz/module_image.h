// The writable data of the loaded module, kept right after loading and put
// back before each input, so that every module-wide variable is at its
// initial value again without a new dlopen.
//
// Why not dlopen afresh: under AddressSanitizer each load of an
// instrumented module adds its globals to the runtime's list for good (the
// list keeps entries of unloaded modules), a few kilobytes a load, which
// millions of fuzz inputs would turn into gigabytes.
#pragma once

// Keeps the writable segments of the module `handle` (from dlopen) outside
// its read-only-after-relocation part. False when the module has none.
bool save_module_image(void *handle);

// Writes the kept bytes back into the module.
void restore_module_image();
