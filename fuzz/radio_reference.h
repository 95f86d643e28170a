// The radio's rules written out for the mouse_events target to hold the
// module to: the drag thresholds and directions of the knobs, the selector
// and the power knob; the channel memory with its capture into slot 0 and
// the store; the display's blank, test pattern and frequency. It keeps its
// own state from the module's initial one and is told the host's COM
// frequency and clock where a rule reads them.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "substitute_host/panel_host.h"

class RadioReference {
public:
    enum { CHANNELS = 5 };

    // A mouse event on a frequency knob (outer: whole MHz, else decimals);
    // the key events it must send.
    std::vector<KeyEvent> knob_event(bool outer, int32_t x, FLAGS32 flags);
    // A mouse event on the selector, with the host's COM frequency as it
    // was before the event.
    std::vector<KeyEvent> selector_event(int32_t x, FLAGS32 flags, uint32_t host_code);
    // A click on the store button; `stores` tells whether it acts.
    std::vector<KeyEvent> store_click(bool &stores);
    // A mouse event on the power knob at the clock's `tick_ms`.
    void power_event(int32_t y, uint32_t tick_ms);

    // A set-up's load: slots 1..4 take the file's whole, valid slots.
    void load_memories(const std::vector<unsigned char> &file);
    // A set-up's start on `channel` (1..4): the event it must send.
    KeyEvent start_on(int channel);
    // The display's text after an update cycle at `tick_ms`, the host's COM
    // frequency being `host_code`.
    void update_display(uint32_t tick_ms, uint32_t host_code);

    // The memory file a save must leave: slots 1..4.
    std::vector<unsigned char> memory_file() const;

    int channel() const { return channel_; }
    int power() const { return power_; }
    int whole_knob_frame() const { return whole_frame_; }
    int fract_knob_frame() const { return fract_frame_; }
    const std::string &display_text() const { return text_; }

private:
    KeyEvent select(int channel);
    bool tuning_allowed() const { return channel_ == 0 && power_ != 0; }

    int channel_ = 0;
    float slots_[CHANNELS] = {8528.0f, 8448.0f, 8448.0f, 8546.0f, 9506.0f};
    int power_ = 0;
    bool test_pattern_ = false;
    uint32_t power_on_tick_ = 0;
    int whole_frame_ = 0;
    int fract_frame_ = 0;
    int32_t anchor_x_ = -1;  // shared by the knobs and the selector
    int32_t anchor_y_ = -1;  // the power knob's, never cleared
    std::string text_;
};
