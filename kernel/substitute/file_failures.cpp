/*
 * Keeps the latest failure reason and the listener to tell about it, both behind one lock. File
 * calls write, fill in or clear the note as they end, and report_store_not_kept hands it to the
 * listener. Reporting leaves the note in place, so a second report repeats the reason unless a
 * file call changed it in between.
 */
#include "file_failures.h"

#include <string.h>

#include <mutex>

#include "kernel_control.h"

namespace {

// The module's calls come on one thread at a time; the lock only keeps a
// host that stores from two threads from tearing the note.
std::mutex note_lock;
std::string note;
substitute_kernel_lost_store_listener lost_store_listener = nullptr;
void *lost_store_context = nullptr;

const char UNKNOWN_REASON[] =
    "the radio found no memory folder when it was set up";

}  // namespace

void note_failure(const std::string &reason) {
    std::lock_guard<std::mutex> guard(note_lock);
    note = reason;
}

void note_skipped_name(const std::string &reason) {
    std::lock_guard<std::mutex> guard(note_lock);
    if (note.empty()) note = reason;
}

void clear_noted_failure() {
    std::lock_guard<std::mutex> guard(note_lock);
    note.clear();
}

std::string noted_failure() {
    std::lock_guard<std::mutex> guard(note_lock);
    return note;
}

std::string call_failure(const char *call, const std::string &path, int error_number) {
    return std::string(call) + " " + path + ": " + strerror(error_number);
}

extern "C" void substitute_kernel_listen_for_lost_stores(
    substitute_kernel_lost_store_listener listener, void *context) {
    std::lock_guard<std::mutex> guard(note_lock);
    lost_store_listener = listener;
    lost_store_context = context;
}

void report_store_not_kept(void) {
    substitute_kernel_lost_store_listener listener;
    void *context;
    std::string reason;
    {
        std::lock_guard<std::mutex> guard(note_lock);
        listener = lost_store_listener;
        context = lost_store_context;
        reason = note.empty() ? UNKNOWN_REASON : note;
    }
    // Called with the lock already released: a listener that makes a file call or replaces itself
    // takes note_lock again, which a std::mutex does not allow on one thread. The text belongs to
    // this call, so a listener that keeps it must copy it.
    if (listener) listener(reason.c_str(), context);
}
