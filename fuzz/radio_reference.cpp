/*
 * Runs the radio's rules as a small state machine: the event methods move the anchors, channel,
 * power and slots, and those that can send return the expected key events. Selecting a channel, by
 * a drag or at a set-up, goes through one function, which tunes to that channel's slot. Time
 * enters only as the tick passed in, and the test pattern ends inside the display update, so that
 * update has to run once per cycle.
 */
#include "fuzz/radio_reference.h"

#include <stdio.h>
#include <string.h>

namespace {

const int64_t KNOB_STEP_PX = 10;      // a step needs more than this
const int64_t SELECTOR_STEP_PX = 15;  // a step needs more than this
const int64_t POWER_STEP_PX = 10;     // a step needs more than this
const int32_t NO_ANCHOR = -1;
const int LAST_CHANNEL = 4;
const int POWER_MAX = 2;
const uint32_t TEST_PATTERN_MS = 5000;
const uint32_t BLINK_MS = 500;
const float CODE_LIMIT = 4294967296.0f;  // 2^32
const size_t SLOT_BYTES = 4;

// Above -1 is enough because -0.5 truncates to 0; NaN fails both comparisons. Within these bounds
// the cast to uint32_t is defined.
bool holds_code(float slot) { return slot > -1.0f && slot < CODE_LIMIT; }

// A slot's code: its value truncated toward zero; 2^32 and above give
// 0xFFFFFFFF, anything else out of range 0.
uint32_t code_of(float slot) {
    if (slot >= CODE_LIMIT) return 0xFFFFFFFFu;
    return holds_code(slot) ? static_cast<uint32_t>(slot) : 0;
}

}  // namespace

std::vector<KeyEvent> RadioReference::knob_event(bool outer, int32_t x, FLAGS32 flags) {
    std::vector<KeyEvent> sent;
    if (flags & MOUSE_LEFTDRAG) {
        // Taken in 64 bits, since two int32_t positions can lie further apart than int32_t holds.
        int64_t d = static_cast<int64_t>(x) - anchor_x_;
        if (anchor_x_ == NO_ANCHOR) {
            // The first drag only sets the anchor. From an anchor of 100, x = 110 does nothing and
            // leaves it there, so small moves add up; x = 111 steps and moves it to 111.
            anchor_x_ = x;
        } else if (d > KNOB_STEP_PX || d < -KNOB_STEP_PX) {
            bool up = d > 0;
            if (tuning_allowed()) {
                if (outer)
                    sent.push_back({up ? KEY_COM_RADIO_WHOLE_INC : KEY_COM_RADIO_WHOLE_DEC, 0});
                else
                    sent.push_back({up ? KEY_COM_RADIO_FRACT_INC : KEY_COM_RADIO_FRACT_DEC, 0});
            }
            anchor_x_ = x;
            // Outside the tuning test: the image turns even when no event is sent.
            int &frame = outer ? whole_frame_ : fract_frame_;
            frame = 1 - frame;
        }
    }
    if (flags & MOUSE_LEFTRELEASE) anchor_x_ = NO_ANCHOR;
    return sent;
}

std::vector<KeyEvent> RadioReference::selector_event(int32_t x, FLAGS32 flags, uint32_t host_code) {
    int old = channel_;
    if (flags & MOUSE_LEFTDRAG) {
        int64_t d = static_cast<int64_t>(x) - anchor_x_;
        if (anchor_x_ == NO_ANCHOR) {
            anchor_x_ = x;
        } else if (d > SELECTOR_STEP_PX) {  // right: down one
            --channel_;
            anchor_x_ = x;
        } else if (d < -SELECTOR_STEP_PX) {  // left: up one
            ++channel_;
            anchor_x_ = x;
        }
    }
    if (flags & MOUSE_LEFTRELEASE) anchor_x_ = NO_ANCHOR;
    if (channel_ == old) return {};
    if (channel_ > LAST_CHANNEL) {  // undone: nothing captured or sent
        channel_ = LAST_CHANNEL;
        return {};
    }
    if (channel_ < 0) {
        channel_ = 0;
        return {};
    }
    // Leaving channel 0 captures the host's frequency, which a later store copies and a return to
    // channel 0 tunes to again.
    if (old == 0) slots_[0] = static_cast<float>(host_code);
    return {select(channel_)};
}

std::vector<KeyEvent> RadioReference::store_click(bool &stores) {
    stores = channel_ != 0 && power_ != 0;
    if (!stores) return {};
    slots_[channel_] = slots_[0];
    return {{KEY_COM_RADIO_SET, code_of(slots_[channel_])}};
}

void RadioReference::power_event(int32_t y, uint32_t tick_ms) {
    int old = power_;
    int64_t d = static_cast<int64_t>(y) - anchor_y_;
    if (anchor_y_ == NO_ANCHOR) {
        anchor_y_ = y;
    } else if (d > POWER_STEP_PX) {  // down: lower
        anchor_y_ = y;
        if (power_ > 0) --power_;
    } else if (d < -POWER_STEP_PX) {  // up: higher
        anchor_y_ = y;
        if (power_ < POWER_MAX) ++power_;
    }
    // Only a rise from 0 starts the pattern; going from 1 to 2 leaves its clock alone.
    if (old == 0 && power_ > 0) {
        test_pattern_ = true;
        power_on_tick_ = tick_ms;
    }
}

void RadioReference::load_memories(const std::vector<unsigned char> &file) {
    for (int slot = 1; slot < CHANNELS; ++slot) {
        size_t at = (slot - 1) * SLOT_BYTES;
        // A short file fills what it can: 10 bytes set slots 1 and 2, and the others keep their
        // values.
        if (at + SLOT_BYTES > file.size()) break;
        uint32_t bits = uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 |
                        uint32_t(file[at + 2]) << 16 | uint32_t(file[at + 3]) << 24;
        float value;
        memcpy(&value, &bits, sizeof value);
        if (holds_code(value)) slots_[slot] = value;
    }
}

KeyEvent RadioReference::start_on(int channel) { return select(channel); }

void RadioReference::update_display(uint32_t tick_ms, uint32_t host_code) {
    if (power_ == 0) {
        text_.clear();
    } else if (test_pattern_) {
        // Unsigned, so it survives the tick's wrap: from 0xFFFFFF00 to 0x100 is 512 ms, which
        // shows 188.88.
        uint32_t elapsed = tick_ms - power_on_tick_;
        if (elapsed > TEST_PATTERN_MS)
            test_pattern_ = false;  // the text stays for this cycle
        else
            text_ = (elapsed / BLINK_MS) % 2 == 1 ? "188.88" : "";
    } else {
        char text[8];
        // The code's hex digits are the decimals shown: 8528 is 0x2150, giving 121.50.
        snprintf(text, sizeof text, "1%02X.%02X", (host_code >> 8) & 0xFFu, host_code & 0xFFu);
        text_ = text;
    }
}

std::vector<unsigned char> RadioReference::memory_file() const {
    std::vector<unsigned char> bytes;
    for (int slot = 1; slot < CHANNELS; ++slot) {
        uint32_t bits;
        memcpy(&bits, &slots_[slot], sizeof bits);
        // Low byte first, the order load_memories reads.
        for (size_t i = 0; i < SLOT_BYTES; ++i) bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
    return bytes;
}

KeyEvent RadioReference::select(int channel) {
    channel_ = channel;
    return {KEY_COM_RADIO_SET, code_of(slots_[channel])};
}
