// What every fuzz target shares: a fresh module on the substitute host for
// each input, a temporary profile for the memory file, a reader that turns
// the input's bytes into values, and the check that stops the run when an
// invariant breaks.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "host/gauges.h"
#include "substitute_host/panel_host.h"

// The process's one host, its module as if loaded afresh (see
// module_image.h): every module-wide variable is at its initial value, no
// gauge is placed and the key events of the previous input are gone.
// USERPROFILE names the fuzz profile.
PanelHost &fresh_module();

// The profile folder of this process, made at the first call in $TMPDIR
// (else /tmp) as tavelo-fuzz-XXXXXX; it goes with the process however the
// process ends.
const std::string &fuzz_profile();
std::string memory_folder();
std::string memory_file();
// The memory file's bytes; false when there is no such file.
bool read_file(const std::string &path, std::vector<unsigned char> &bytes);
// Replaces the memory file with `bytes`, making the folder if needed.
void write_memory_file(const uint8_t *data, size_t size);
// Removes the memory folder and everything in it.
void remove_memory_folder();


// The radio's channel as the selector pointer shows it, -1 for an angle no
// channel has. Runs one update cycle.
int shown_channel(PanelHost &host, GaugeInstance &radio);

// The areas of the radio's five controls, in table order.
enum RadioControl {
    CONTROL_OUTER_KNOB,
    CONTROL_INNER_KNOB,
    CONTROL_SELECTOR,
    CONTROL_STORE_BUTTON,
    CONTROL_POWER_KNOB,
    CONTROL_COUNT,
};

// Reads values from the front of the input; past its end every value is 0.
class InputReader {
public:
    InputReader(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte();
    uint32_t word();
    int32_t signed_word() { return static_cast<int32_t>(word()); }
    double real();  // any 64-bit pattern: NaN and infinities included

private:
    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
};
