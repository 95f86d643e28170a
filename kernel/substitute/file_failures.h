// Why the memory file's last call failed, kept inside the substitute kernel
// until a store is reported lost (report_store_not_kept) or a later call
// shows the trouble is over.
//
// - A failed write, replace, folder creation or folder look-up is noted
//   over whatever was noted before: it is what ended the operation.
// - A temporary name a save skips (taken, in use, not a regular file) is
//   noted only when nothing is noted yet: when every name is skipped, the
//   first one's reason stands for them all.
// - A landed save, a folder found or made, clears the note.
#pragma once

#include <string>

void note_failure(const std::string &reason);
void note_skipped_name(const std::string &reason);
void clear_noted_failure();
// The note; empty when nothing failed since it was cleared.
std::string noted_failure();

// "cannot create PATH: " and the system's reason for `error_number`.
std::string call_failure(const char *call, const std::string &path, int error_number);
