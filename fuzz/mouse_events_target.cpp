// Fuzz target: a sequence of mouse events on the radio's five controls (any
// flags, any x and y), gauge services and tick counts, on a fresh module.
// After each step the elements must show a channel 0..4 and a power 0..2,
// only the radio's own key events may have been sent (tuning ones only at
// position 0 with the power on), the display must show blank, the test
// pattern or the host's COM frequency, and a store must leave a 16-byte
// memory file.
#include <stdio.h>
#include <string.h>

#include "fuzz/fuzz_host.h"
#include "kernel_control.h"
#include "substitute_host/radio_face_reading.h"

namespace {

enum Step { STEP_MOUSE, STEP_SERVICE, STEP_TICK, STEP_CYCLE, STEP_KINDS };

// Element indices in chain order.
enum {
    DISPLAY_ELEMENT = 1,
    OUTER_KNOB_ELEMENT = 2,
    INNER_KNOB_ELEMENT = 3,
    SELECTOR_KNOB_ELEMENT = 4,
    POWER_INDICATOR_ELEMENT = 6,
};
const UINT32 RADIO_SLATS_VALUE = 16383;

// What the elements show after a cycle.
struct Readout {
    int channel;
    int power;
};

bool is_knob_image(double value) { return value == 0 || value == 1; }

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// "", "188.88" or "1XX.XX" with upper-case hexadecimal digits.
bool is_display_text(const std::string &text) {
    if (text.empty() || text == "188.88") return true;
    return text.size() == 6 && text[0] == '1' && text[3] == '.' && is_hex_digit(text[1]) &&
           is_hex_digit(text[2]) && is_hex_digit(text[4]) && is_hex_digit(text[5]);
}

// The display's text for a frequency code: "1%02X.%02X" of its two bytes.
std::string frequency_text(UINT32 code) {
    char text[8];
    snprintf(text, sizeof text, "1%02X.%02X", (code >> 8) & 0xFFu, code & 0xFFu);
    return text;
}

Readout read_elements(PanelHost &host, GaugeInstance &radio) {
    Readout shown;
    shown.channel = shown_channel(host, radio);  // runs the cycle
    fuzz_check(shown.channel >= 0, "the selector pointer shows a channel 0..4");
    const std::vector<ElementState> &elements = radio.elements;
    fuzz_check(elements[SELECTOR_KNOB_ELEMENT].value == shown.channel % 2,
               "the selector knob image follows the channel");
    fuzz_check(is_knob_image(elements[OUTER_KNOB_ELEMENT].value), "outer knob image 0 or 1");
    fuzz_check(is_knob_image(elements[INNER_KNOB_ELEMENT].value), "inner knob image 0 or 1");
    shown.power = power_at_indicator(elements[POWER_INDICATOR_ELEMENT].value);
    fuzz_check(shown.power >= 0, "the power indicator shows a power 0..2");
    const std::string &text = elements[DISPLAY_ELEMENT].text;
    fuzz_check(is_display_text(text), "the display shows blank, the test or a frequency");
    fuzz_check(shown.power != 0 || text.empty(), "the display is blank while off");
    if (!text.empty() && text != "188.88")
        fuzz_check(text == frequency_text(host.com_radio().code()),
                   "a frequency shown is the host's COM frequency");
    return shown;
}

bool is_tuning_event(ID32 id) {
    return id >= KEY_COM_RADIO_WHOLE_DEC && id <= KEY_COM_RADIO_FRACT_INC;
}

// Only the radio's own events, each with a value it can send.
void check_events_since(const PanelHost &host, size_t mark, bool tuning_allowed) {
    const std::vector<KeyEvent> &events = host.key_events();
    for (size_t i = mark; i < events.size(); ++i) {
        const KeyEvent &event = events[i];
        if (is_tuning_event(event.id)) {
            fuzz_check(tuning_allowed, "tuning only at position 0 with the power on");
            fuzz_check(event.value == 0, "tuning events carry 0");
        } else if (event.id == KEY_SPOILERS_SET) {
            fuzz_check(event.value == RADIO_SLATS_VALUE, "the radio sends 65786 with 16383");
        } else {
            fuzz_check(event.id == KEY_COM_RADIO_SET, "only the radio's own event ids");
        }
    }
}

// After a store: the memory file, where there is one, holds exactly four
// slots, nothing is left beside it, and a store that acted saved the code
// it tuned to.
void check_store(const PanelHost &host, size_t mark, Readout before) {
    std::vector<unsigned char> bytes;
    bool exists = read_file(memory_file(), bytes);
    fuzz_check(!exists || bytes.size() == 16, "the memory file holds 16 bytes");
    std::vector<unsigned char> ignored;
    fuzz_check(!read_file(memory_file() + ".new", ignored), "no new file is left behind");
    bool acts = before.channel != 0 && before.power != 0;
    const std::vector<KeyEvent> &events = host.key_events();
    fuzz_check(events.size() == mark + (acts ? 1 : 0), "a store sends one event when it acts");
    if (!acts) return;
    fuzz_check(exists, "a store that acts writes the memory file");
    float slot;
    memcpy(&slot, &bytes[4 * (before.channel - 1)], sizeof slot);
    fuzz_check(slot > -1.0f && slot < 4294967296.0f && static_cast<UINT32>(slot) == events[mark].value,
               "the file holds the code the store tuned to");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    PanelHost &host = fresh_module();
    remove_memory_folder();
    InputReader input(data, size);
    substitute_kernel_set_tick(input.word());
    GaugeInstance *radio = host.place("Com_AR3201");
    fuzz_check(radio != nullptr && radio->areas.size() == CONTROL_COUNT,
               "the radio has its five controls");
    check_events_since(host, 0, false);
    Readout shown = read_elements(host, *radio);

    while (!input.empty()) {
        size_t mark = host.key_events().size();
        bool tuning_allowed = shown.channel == 0 && shown.power != 0;
        bool stored = false;
        switch (input.byte() % STEP_KINDS) {
            case STEP_MOUSE: {
                int control = input.byte() % CONTROL_COUNT;
                FLAGS32 flags = input.word();
                int32_t x = input.signed_word();
                int32_t y = input.signed_word();
                host.deliver(radio->areas[control], x, y, flags);
                stored = control == CONTROL_STORE_BUTTON;
                break;
            }
            case STEP_SERVICE:
                host.service(*radio, input.signed_word());
                tuning_allowed = false;
                break;
            case STEP_TICK:
                substitute_kernel_set_tick(input.word());
                break;
            default:
                host.cycle(*radio);
                break;
        }
        check_events_since(host, mark, tuning_allowed);
        if (stored) check_store(host, mark, shown);
        shown = read_elements(host, *radio);
    }
    return 0;
}
