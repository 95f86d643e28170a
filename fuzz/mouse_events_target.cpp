// Fuzz target: a sequence of mouse events on the radio's five controls (any
// flags, any x and y), gauge services and tick counts, on a fresh module.
// The radio's rules, written out in radio_reference.h, run beside it: each
// step must send exactly the key events the rules give (a drag steps or not
// by the thresholds and directions of its control), and after each update
// cycle the face must show the rules' channel, power, knob images and
// display text. A store that acts must leave the memory file holding the
// rules' four memories, and no save may leave anything beside the file.
#include <filesystem>

#include "fuzz/fuzz_host.h"
#include "fuzz/radio_reference.h"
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
const KeyEvent RADIO_UPDATE_EVENT{KEY_SPOILERS_SET, 16383};

// The radio and its reference, driven side by side.
struct Radio {
    PanelHost &host;
    GaugeInstance &gauge;
    RadioReference rules;
    uint32_t tick_ms;
};

std::vector<KeyEvent> events_since(const PanelHost &host, size_t mark) {
    const std::vector<KeyEvent> &events = host.key_events();
    return std::vector<KeyEvent>(events.begin() + static_cast<long>(mark), events.end());
}

std::vector<unsigned char> memory_file_bytes() {
    std::vector<unsigned char> bytes;
    read_file(memory_file(), bytes);
    return bytes;
}

// One update cycle, the rules' display following it; the channel the
// selector pointer shows after it.
int cycle(Radio &radio) {
    radio.rules.update_display(radio.tick_ms, radio.host.com_radio().code());
    size_t mark = radio.host.key_events().size();
    int channel = shown_channel(radio.host, radio.gauge);
    fuzz_check(events_since(radio.host, mark) == std::vector<KeyEvent>{RADIO_UPDATE_EVENT},
               "an update cycle sends 65786 with 16383");
    return channel;
}

// What the face shows after a cycle, against the rules.
void check_face(const Radio &radio, int channel) {
    const std::vector<ElementState> &elements = radio.gauge.elements;
    const RadioReference &rules = radio.rules;
    fuzz_check(channel == rules.channel(), "the selector pointer shows the channel");
    fuzz_check(elements[SELECTOR_KNOB_ELEMENT].value == rules.channel() % 2,
               "the selector knob image follows the channel");
    fuzz_check(power_at_indicator(elements[POWER_INDICATOR_ELEMENT].value) == rules.power(),
               "the power indicator shows the power");
    fuzz_check(elements[OUTER_KNOB_ELEMENT].value == rules.whole_knob_frame(),
               "the outer knob image turns with each of its steps");
    fuzz_check(elements[INNER_KNOB_ELEMENT].value == rules.fract_knob_frame(),
               "the inner knob image turns with each of its steps");
    fuzz_check(elements[DISPLAY_ELEMENT].text == rules.display_text(),
               "the display shows blank, the test pattern or the host's frequency");
}

void cycle_and_check_face(Radio &radio) { check_face(radio, cycle(radio)); }

// A set-up of the radio, whose events came since `mark`: the memories
// reloaded from the file, then a start on a memory channel, which the
// pointer shows after the next cycle.
void set_up_and_check(Radio &radio, size_t mark) {
    radio.rules.load_memories(memory_file_bytes());
    std::vector<KeyEvent> sent = events_since(radio.host, mark);
    int start = cycle(radio);
    fuzz_check(start >= 1 && start <= 4, "a set-up starts on a memory channel");
    fuzz_check(sent == std::vector<KeyEvent>{radio.rules.start_on(start)},
               "a set-up tunes to the start channel's memory");
    check_face(radio, start);
}

// Nothing but the memory file in its folder, and the file, if any, holding
// `expected` when a store acted or what it held before when none did.
void check_memory_folder(bool stored, const std::vector<unsigned char> &before,
                         const RadioReference &rules) {
    std::error_code no_folder;
    for (const auto &entry : std::filesystem::directory_iterator(memory_folder(), no_folder))
        fuzz_check(entry.path() == memory_file(), "nothing is left beside the memory file");
    fuzz_check(memory_file_bytes() == (stored ? rules.memory_file() : before),
               "the memory file holds the four memories a store saved");
}

void mouse_step(Radio &radio, InputReader &input) {
    int control = input.byte() % CONTROL_COUNT;
    FLAGS32 flags = input.word();
    int32_t x = input.signed_word();
    int32_t y = input.signed_word();
    RadioReference &rules = radio.rules;
    std::vector<KeyEvent> expected;
    bool stores = false;
    switch (control) {
        case CONTROL_OUTER_KNOB:
        case CONTROL_INNER_KNOB:
            expected = rules.knob_event(control == CONTROL_OUTER_KNOB, x, flags);
            break;
        case CONTROL_SELECTOR:
            expected = rules.selector_event(x, flags, radio.host.com_radio().code());
            break;
        case CONTROL_STORE_BUTTON:
            expected = rules.store_click(stores);
            break;
        default:
            rules.power_event(y, radio.tick_ms);
            break;
    }
    std::vector<unsigned char> file_before = memory_file_bytes();
    size_t mark = radio.host.key_events().size();
    radio.host.deliver(radio.gauge.areas[control], x, y, flags);
    fuzz_check(events_since(radio.host, mark) == expected,
               "a mouse event sends what the control's rule gives");
    if (control == CONTROL_STORE_BUTTON) check_memory_folder(stores, file_before, rules);
}

void service_step(Radio &radio, SINT32 service_id) {
    size_t mark = radio.host.key_events().size();
    radio.host.service(radio.gauge, service_id);
    if (service_id == PANEL_SERVICE_PRE_QUERY) return set_up_and_check(radio, mark);
    std::vector<KeyEvent> expected;
    if (service_id == PANEL_SERVICE_POST_UPDATE) expected.push_back(RADIO_UPDATE_EVENT);
    fuzz_check(events_since(radio.host, mark) == expected,
               "service 7 sends 65786 with 16383, the others but 0 nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    PanelHost &host = fresh_module();
    remove_memory_folder();
    InputReader input(data, size);
    uint32_t tick_ms = input.word();
    substitute_kernel_set_tick(tick_ms);
    GaugeInstance *gauge = host.place("Com_AR3201");
    fuzz_check(gauge != nullptr && gauge->areas.size() == CONTROL_COUNT,
               "the radio has its five controls");
    Radio radio{host, *gauge, RadioReference(), tick_ms};
    set_up_and_check(radio, 0);

    while (!input.empty()) {
        switch (input.byte() % STEP_KINDS) {
            case STEP_MOUSE:
                mouse_step(radio, input);
                break;
            case STEP_SERVICE:
                service_step(radio, input.signed_word());
                break;
            case STEP_TICK:
                radio.tick_ms = input.word();
                substitute_kernel_set_tick(radio.tick_ms);
                break;
            default:
                cycle_and_check_face(radio);
                break;
        }
        cycle_and_check_face(radio);
    }
    return 0;
}
