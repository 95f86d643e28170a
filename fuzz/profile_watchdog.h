// A folder that goes with the process that made it, however the process
// ends: by returning from main or exit() (a run's time limit, -runs), by
// _Exit() (libFuzzer after a crash, a timeout or an interrupt), by a signal,
// or killed outright (a -jobs worker, the machine's OOM killer).
//
// A watchdog process, forked for the folder, waits on a pipe whose only
// writing end this process holds. When the process ends in any way the
// kernel closes that end; the watchdog then removes the folder and exits. It
// sits in a session of its own, so a Ctrl-C at the terminal does not end it
// first, and holds none of the process's files, so nothing waits on it.
#pragma once

// Forks the watchdog for `folder`. Call it while the process has one thread
// (before libFuzzer starts its own): the watchdog goes on from a copy of
// the process. False when the pipe or the fork fails.
bool remove_folder_when_process_ends(const char *folder);

// Removes `folder` and everything in it, quietly; also what the watchdog
// does.
void remove_folder(const char *folder);
