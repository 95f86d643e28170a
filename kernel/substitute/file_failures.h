// Why a store did not reach the memory file, kept inside the substitute
// kernel until the store is reported lost (report_store_not_kept).
//
// Two notes, one for each stage of the module's work:
// - The set-up's: why the last load found no memory folder (the profile
//   missing, the folder not made). A load begins afresh with no note, and a
//   folder found or made clears it. It stands for every store while the
//   radio knows no file, as every such store is lost for that reason.
// - The save's: what ended the save under way. A failed write, flush,
//   replace or open is noted over whatever was noted before; a temporary
//   name the save skips (taken, in use, not a regular file) only when
//   nothing is noted yet, so that when every name is skipped the first
//   one's reason stands for them all. Reporting the store lost, or a landed
//   save, clears it: each lost store tells its own reason.
#pragma once

#include <string>

void note_set_up_failure(const std::string &reason);
void clear_set_up_failure();

void note_failure(const std::string &reason);
void note_skipped_name(const std::string &reason);
void clear_noted_failure();

// "cannot create PATH: " and the system's reason for `error_number`.
std::string call_failure(const char *call, const std::string &path, int error_number);
