// Which Host a request may name: the server answers only to its own names,
// so that a page on another name that resolves to this machine (DNS
// rebinding) cannot read the state or drive the panel.
#pragma once

#include <string>

// The page's address: http://ADDRESS:PORT/, an IPv6 address in brackets.
std::string page_url(const std::string &listen_address, int port);

// True when `host_header` names `port` (80 when it names none) and either a
// loopback name (127.0.0.1, localhost, [::1]) or `listen_address`; on a
// wildcard address (0.0.0.0, ::) any address literal at the port passes, as
// only names can be rebound.
bool check_host(const std::string &host_header, const std::string &listen_address, int port,
                std::string &reason);
