// Fuzz target: any bytes as the memory file. A fresh module places the
// radio, which loads the file, and the selector then visits every channel.
// Each KEY_COM_RADIO_SET must carry the code of the slot selected: the file's
// float where its four bytes are there and hold a code (-1 < v < 2^32,
// truncated toward zero), the initial memory otherwise.
#include <string.h>

#include "fuzz/fuzz_host.h"

namespace {

const uint32_t INITIAL_CODES[5] = {0x2150, 0x2100, 0x2100, 0x2162, 0x2522};
const size_t SLOT_BYTES = 4;
const int SELECTOR_X = 42, SELECTOR_Y = 134;
const int SELECTOR_STEP_PX = 16;  // the selector steps beyond 15 px

// The code each channel must recall after loading `data` as the file.
void expected_codes(const uint8_t *data, size_t size, uint32_t codes[5]) {
    memcpy(codes, INITIAL_CODES, sizeof INITIAL_CODES);
    for (int slot = 1; slot < 5; ++slot) {
        size_t at = (slot - 1) * SLOT_BYTES;
        if (at + SLOT_BYTES > size) break;
        uint32_t bits = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 |
                        uint32_t(data[at + 2]) << 16 | uint32_t(data[at + 3]) << 24;
        float value;
        memcpy(&value, &bits, sizeof value);
        if (value > -1.0f && value < 4294967296.0f) codes[slot] = static_cast<uint32_t>(value);
    }
}

// Turns the selector one position up (dx < 0) or down (dx > 0) as a pilot
// does: press, drag, release.
void turn_selector_once(PanelHost &host, GaugeInstance &radio, int dx) {
    host.mouse_press(radio, SELECTOR_X, SELECTOR_Y);
    host.mouse_drag(radio, SELECTOR_X, SELECTOR_Y);
    host.mouse_drag(radio, SELECTOR_X + dx, SELECTOR_Y);
    host.mouse_release(radio, SELECTOR_X + dx, SELECTOR_Y);
}

// The value of the one KEY_COM_RADIO_SET sent since `mark`.
uint32_t set_value_since(const PanelHost &host, size_t mark) {
    const std::vector<KeyEvent> &events = host.key_events();
    fuzz_check(events.size() == mark + 1, "one key event per channel step");
    fuzz_check(events[mark].id == KEY_COM_RADIO_SET, "a channel step sends KEY_COM_RADIO_SET");
    return events[mark].value;
}

void select_and_check(PanelHost &host, GaugeInstance &radio, int dx, int channel,
                      const uint32_t codes[5]) {
    size_t mark = host.key_events().size();
    turn_selector_once(host, radio, dx);
    fuzz_check(set_value_since(host, mark) == codes[channel],
               "the channel recalls the slot's code");
    fuzz_check(shown_channel(host, radio) == channel, "the selector shows the channel");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    PanelHost &host = fresh_module();
    write_memory_file(data, size);
    uint32_t codes[5];
    expected_codes(data, size, codes);

    GaugeInstance *radio = host.place("Com_AR3201");
    fuzz_check(radio != nullptr, "the module has the radio");
    uint32_t start_code = set_value_since(host, 0);
    int start = shown_channel(host, *radio);
    fuzz_check(start >= 1 && start <= 4, "the radio starts on a memory channel");
    fuzz_check(start_code == codes[start], "the start channel recalls its slot");

    for (int channel = start - 1; channel >= 0; --channel)
        select_and_check(host, *radio, SELECTOR_STEP_PX, channel, codes);
    for (int channel = 1; channel <= 4; ++channel)
        select_and_check(host, *radio, -SELECTOR_STEP_PX, channel, codes);
    return 0;
}
