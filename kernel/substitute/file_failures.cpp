/*
 * Holds the reasons for failed file calls behind one lock and turns them into a single message
 * when a store is reported lost. The file calls set and clear two notes as they run; the report
 * prefers the save's note, then the set-up's, then a fixed text, and passes it to the registered
 * listener.
 */
#include "file_failures.h"

#include <string.h>

#include <mutex>

#include "kernel_control.h"

namespace {

// The module's calls come on one thread at a time; the lock only keeps a
// host that stores from two threads from tearing the notes.
std::mutex note_lock;
std::string set_up_note;
std::string save_note;
substitute_kernel_lost_store_listener lost_store_listener = nullptr;
void *lost_store_context = nullptr;

const char UNKNOWN_REASON[] =
    "the radio found no memory folder when it was set up";

}  // namespace

void note_set_up_failure(const std::string &reason) {
    std::lock_guard<std::mutex> guard(note_lock);
    set_up_note = reason;
}

void clear_set_up_failure() {
    std::lock_guard<std::mutex> guard(note_lock);
    set_up_note.clear();
}

void note_failure(const std::string &reason) {
    std::lock_guard<std::mutex> guard(note_lock);
    save_note = reason;
}

void note_skipped_name(const std::string &reason) {
    std::lock_guard<std::mutex> guard(note_lock);
    if (save_note.empty()) save_note = reason;
}

void clear_noted_failure() {
    std::lock_guard<std::mutex> guard(note_lock);
    save_note.clear();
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
        reason = !save_note.empty() ? save_note : !set_up_note.empty() ? set_up_note : UNKNOWN_REASON;
        save_note.clear();
    }
    // Runs on copies with the lock released: std::mutex is not recursive, so a listener that
    // registers another one or makes a file call that notes a failure would otherwise lock it
    // twice. `reason` is a local, so a listener that keeps the text must copy it.
    if (listener) listener(reason.c_str(), context);
}
