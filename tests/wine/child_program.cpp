/*
 * Runs this same executable again and builds the event names both processes can work out from the
 * parent's id.
 */
#include "tests/wine/child_program.h"

bool start_this_program(const std::string &arguments, PROCESS_INFORMATION &child) {
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    // The quotes keep a program path with spaces as one argument.
    std::string command = std::string("\"") + program + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    return CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &child) != 0;
}

std::string event_name(const char *prefix, unsigned long parent, int channel) {
    return prefix + std::to_string(parent) + (channel ? "-" + std::to_string(channel) : "");
}
