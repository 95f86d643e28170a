// The address `serve --host` names, checked before the server binds to it:
// it must be one this machine can listen on, and the command warns when it
// is not a loopback address, as the page has no login.
#pragma once

#include <string>

// Resolves `host` (an address or a name); `loopback` tells whether every
// address it stands for is a loopback one (127.0.0.0/8, ::1). False, with
// the resolver's reason, when it stands for none.
bool resolve_listen_address(const std::string &host, bool &loopback, std::string &error);
