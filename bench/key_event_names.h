// The host's names of the key events the gauges send, and what their values
// mean, for timelines and scenario assertions.
#pragma once

#include <string>

#include "host/gauges.h"

// "KEY_COM_RADIO_SET" for 65707; the number as text for an id without a
// name.
std::string key_event_name(ID32 id);
// The id of a host name, or of a number written in decimal or 0x hex.
bool key_event_id(const std::string &name, ID32 &id);
// "121.50" for KEY_COM_RADIO_SET 0x2150, "deployed" or "retracted" for
// KEY_SPOILERS_SET; empty where the value means nothing more than itself.
std::string key_event_meaning(ID32 id, UINT32 value);
// A frequency code as the radio's display shows it: 0x2150 is "121.50".
std::string frequency_code_text(UINT32 code);
// The value as the timeline writes it: hex for frequency codes, else decimal.
std::string key_event_value_text(ID32 id, UINT32 value);
