// The file system in memory under the native build of the Windows twin
// (windows.h, io.h): folders and files by their Windows paths, the calls
// made on them written down in order, and the changes to one folder given
// to a power-cut log (tests/power_cut.h) as Windows makes them lasting:
// a file's bytes once FlushFileBuffers returns, the names once a
// MoveFileExA with MOVEFILE_WRITE_THROUGH returns.
#pragma once

#include <string>
#include <vector>

#include "tests/power_cut.h"

namespace windows_twin {

// Nothing at all, and %userprofile% expanding to `profile`.
void reset(const std::string &profile);
void make_folder(const std::string &path);
void put_file(const std::string &path, const std::vector<unsigned char> &bytes);
// The files of `folder` and their bytes.
FolderState folder_state(const std::string &folder);
// True while any handle is open.
bool handles_open();

// From now on each change to `folder` goes to `log`; null stops it.
void record_changes(const std::string &folder, PowerCutLog *log);
// Every call made since the last reset, one line each.
const std::vector<std::string> &calls();

}  // namespace windows_twin
