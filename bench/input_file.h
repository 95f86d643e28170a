// A text file a user names to the bench (a scenario file, a panel.cfg),
// read whole. It is refused, with "PATH: REASON", when it is a folder, when
// it cannot be read (with the system's reason), when it is larger than
// `max_bytes` (a device without an end too), and when it is UTF-16 text,
// with a byte order mark or without one, which the bench does not read. `kind` names it in the reasons:
// "scenario file", "panel.cfg".
#pragma once

#include <stddef.h>

#include <string>

bool read_input_file(const std::string &path, const std::string &kind, size_t max_bytes,
                     std::string &bytes, std::string &error);
