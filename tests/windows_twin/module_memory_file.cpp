// The module's loading and saving of the memory file, the source the DLL
// is built from, compiled here over the Windows layer and the file system
// in memory beside this file. Built through this file, so that the module's
// own build is the one the static analysis reads for radio/.
#include "radio/stored_frequencies.cpp"
