// This test program started again as a child process, for the cases that
// need a second process, and the names of the events a parent and its
// children meet at, each named after the parent.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

// Starts this program with `arguments` after its own path; false if it
// could not. The caller closes the child's handles.
bool start_this_program(const std::string &arguments, PROCESS_INFORMATION &child);

// `prefix`, then the parent's process id and, where one is given, the
// child's channel: "TaveloTwoRadiosReady-1234-3".
std::string event_name(const char *prefix, unsigned long parent, int channel = 0);
