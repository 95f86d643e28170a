// `panelbench serve`'s reading of the server's timeouts.
#pragma once

#include <string>

#include "bench/command_line.h"
#include "bench/live/live_server.h"

// The server's timeouts from --idle-timeout, --request-timeout and
// --stream-write-timeout (milliseconds, 1 to an hour); those not given keep
// the value `timeouts` holds. False, with the reason, for a bad value.
bool parse_server_timeouts(const CommandLine &line, ServerTimeouts &timeouts, std::string &error);
