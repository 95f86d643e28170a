// Marks the module's two exported records. Everything else in the module is
// hidden: the build compiles with hidden visibility off Windows, and the
// Windows build lists the two records in TaveloGau.def.
#pragma once

#if defined(_WIN32)
#define MODULE_EXPORT
#else
#define MODULE_EXPORT __attribute__((visibility("default")))
#endif
