// The host's COM radio: holds the frequency code that variable 23 reads and
// that KEY_COM_RADIO_SET and the four step events change.
//
// Whole MHz step through 118..136 and wrap; decimals step by .05 and wrap
// within the MHz. A code set by KEY_COM_RADIO_SET is kept as sent, even one
// that is not packed decimal; stepping such a code first reads each digit
// pair as a number.
#pragma once

#include <stdint.h>

class ComRadioModel {
public:
    uint32_t code() const { return code_; }
    void set_code(uint32_t code) { code_ = code; }

    // Applies a COM key event; false when `event_id` is none of them.
    bool apply(uint32_t event_id, uint32_t value);

private:
    void step_mhz(int steps);
    void step_decimals(int steps);

    uint32_t code_ = 0x2150;  // 121.50
};

// Helpers for frequency codes: 121.50 <-> 0x2150.
uint32_t frequency_code_from_mhz(double mhz);
double frequency_code_to_mhz(uint32_t code);
