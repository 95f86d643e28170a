/*
 * Translates key event ids and values to text, and names back to ids. One table serves both
 * directions, so an event added there is known to key_event_name and key_event_id alike; ids
 * outside it travel as plain numbers.
 */
#include "bench/key_event_names.h"

#include <cstdio>
#include <cstdlib>

namespace {

const UINT32 SLATS_DEPLOYED_VALUE = 16383;

struct KeyEventName {
    ID32 id;
    const char *name;
};

const KeyEventName KEY_EVENT_NAMES[] = {
    {KEY_COM_RADIO_WHOLE_DEC, "KEY_COM_RADIO_WHOLE_DEC"},
    {KEY_COM_RADIO_WHOLE_INC, "KEY_COM_RADIO_WHOLE_INC"},
    {KEY_COM_RADIO_FRACT_DEC, "KEY_COM_RADIO_FRACT_DEC"},
    {KEY_COM_RADIO_FRACT_INC, "KEY_COM_RADIO_FRACT_INC"},
    {KEY_COM_RADIO_SET,       "KEY_COM_RADIO_SET"},
    {KEY_SPOILERS_SET,        "KEY_SPOILERS_SET"},
    {KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE, "KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE"},
};

}  // namespace

std::string key_event_name(ID32 id) {
    for (const KeyEventName &entry : KEY_EVENT_NAMES)
        if (entry.id == id) return entry.name;
    return std::to_string(id);
}

bool key_event_id(const std::string &name, ID32 &id) {
    for (const KeyEventName &entry : KEY_EVENT_NAMES)
        if (name == entry.name) {
            id = entry.id;
            return true;
        }
    if (name.empty()) return false;
    char *end = nullptr;
    unsigned long number = std::strtoul(name.c_str(), &end, 0);
    // Trailing characters are refused, and so is a leading minus, which strtoul would wrap to a
    // large positive number. The upper bound matters where unsigned long is wider than 32 bits.
    if (*end || name[0] == '-' || number > 0xFFFFFFFFul) return false;
    id = static_cast<ID32>(number);
    return true;
}

std::string frequency_code_text(UINT32 code) {
    char text[16];
    // Each hex digit is printed as a decimal one: 0x2150 splits into 0x21 and 0x50, and the
    // leading 1 makes "121.50".
    std::snprintf(text, sizeof text, "1%02X.%02X", (code >> 8) & 0xFF, code & 0xFF);
    return text;
}

std::string key_event_meaning(ID32 id, UINT32 value) {
    if (id == KEY_COM_RADIO_SET) return frequency_code_text(value);
    if (id == KEY_SPOILERS_SET)
        return value == SLATS_DEPLOYED_VALUE ? "deployed" : value == 0 ? "retracted" : "";
    return "";
}

std::string key_event_value_text(ID32 id, UINT32 value) {
    if (id != KEY_COM_RADIO_SET) return std::to_string(value);
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}
