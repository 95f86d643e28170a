/*
 * Keeps the tuned frequency as packed decimal, whole MHz less 100 in the second byte and
 * hundredths in the lowest. A step event unpacks one of these bytes to a number, moves and wraps
 * it, then packs it again beside the other byte, which stays as it was. The free functions convert
 * between the same code and MHz.
 */
#include "substitute_host/com_radio_model.h"

#include <cmath>

#include "host/gauges.h"

namespace {

const int LOWEST_MHZ = 118;
const int MHZ_COUNT = 19;  // 118..136
const int DECIMAL_STEP = 5;
const int DECIMAL_COUNT = 100;

int digit_pair(uint32_t byte) { return static_cast<int>((byte >> 4) * 10 + (byte & 0xF)); }

uint32_t packed_pair(int value) {
    return static_cast<uint32_t>((value / 10) << 4 | (value % 10));
}

// The remainder of a negative value is negative, so count is added and the remainder taken again:
// wrap(-1, 19) is 18, which takes 118 down to 136.
int wrap(int value, int count) { return ((value % count) + count) % count; }

}  // namespace

bool ComRadioModel::apply(uint32_t event_id, uint32_t value) {
    switch (event_id) {
        case KEY_COM_RADIO_SET: set_code(value); return true;
        case KEY_COM_RADIO_WHOLE_INC: step_mhz(1); return true;
        case KEY_COM_RADIO_WHOLE_DEC: step_mhz(-1); return true;
        case KEY_COM_RADIO_FRACT_INC: step_decimals(1); return true;
        case KEY_COM_RADIO_FRACT_DEC: step_decimals(-1); return true;
        default: return false;
    }
}

void ComRadioModel::step_mhz(int steps) {
    int mhz = 100 + digit_pair((code_ >> 8) & 0xFF);
    mhz = LOWEST_MHZ + wrap(mhz - LOWEST_MHZ + steps, MHZ_COUNT);
    code_ = packed_pair(mhz - 100) << 8 | (code_ & 0xFF);
}

void ComRadioModel::step_decimals(int steps) {
    int decimals = digit_pair(code_ & 0xFF);
    decimals = wrap(decimals + steps * DECIMAL_STEP, DECIMAL_COUNT);
    code_ = (code_ & 0xFF00) | packed_pair(decimals);
}

uint32_t frequency_code_from_mhz(double mhz) {
    // Rounded because a product such as 121.62 * 100 need not be exact in binary; 12162 then
    // splits into 21 and 62, packed as 0x2162.
    long hundredths = std::lround(mhz * 100.0);
    int whole = static_cast<int>(hundredths / 100) - 100;
    int decimals = static_cast<int>(hundredths % 100);
    return packed_pair(wrap(whole, 100)) << 8 | packed_pair(decimals);
}

double frequency_code_to_mhz(uint32_t code) {
    return 100 + digit_pair((code >> 8) & 0xFF) + digit_pair(code & 0xFF) / 100.0;
}
