// A freshly loaded module for every test, on a substitute host, with a
// temporary profile folder and a clock the test sets; the kernel's real
// system calls are back in its table after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/gauges.h"
#include "substitute_host/panel_host.h"
#include "tests/memory_file_bytes.h"

// Points inside each control of the radio face, clear of the areas nested
// inside it.
struct FacePoint {
    int x;
    int y;
};
inline constexpr FacePoint OUTER_KNOB{95, 117};
inline constexpr FacePoint INNER_KNOB{116, 138};
inline constexpr FacePoint SELECTOR{42, 134};
inline constexpr FacePoint STORE_BUTTON{125, 27};
inline constexpr FacePoint POWER_KNOB{57, 27};

// The bytes of the file at `path`; empty when there is none.
std::vector<unsigned char> file_bytes(const std::string &path);
// Writes `bytes` as the whole file at `path`, made if missing; false when
// it cannot be opened, written or closed.
bool write_file_bytes(const std::string &path, const std::vector<unsigned char> &bytes);

// The reasons the kernel gives for the stores the module reports lost, for
// as long as it lives (one at a time).
class LostStores {
public:
    LostStores();
    ~LostStores();
    LostStores(const LostStores &) = delete;
    LostStores &operator=(const LostStores &) = delete;
    const std::vector<std::string> &reasons() const { return reasons_; }

private:
    std::vector<std::string> reasons_;
};

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Unloads the module and loads it afresh, every module-wide variable
    // back at its initial value.
    void reload_module();

    // Places the radio with the clock at `tick_ms`.
    GaugeInstance &place_radio(uint32_t tick_ms = 1000);
    GaugeInstance &place_slats();

    // A press on `at`, `steps` drag events each `dx`, `dy` further on, and a
    // release where the pointer ended.
    void drag(GaugeInstance &gauge, FacePoint at, int dx, int dy, int steps = 1);
    // Turns the selector `steps` positions up (negative: down).
    void turn_selector(GaugeInstance &gauge, int steps);
    // Brings the selector to `channel`, from wherever it is.
    void select(GaugeInstance &gauge, int channel);
    // Turns the power knob `steps` positions up (negative: down). The first
    // drag event goes where the last power drag ended, as the module
    // measures a new drag from there.
    void turn_power(GaugeInstance &gauge, int steps);
    void click_store(GaugeInstance &gauge);
    // Stores `code` into `channel` the way a pilot does: tuned at position
    // 0, turned to the channel, the store button pressed.
    void store(GaugeInstance &gauge, int channel, uint32_t code);

    // One update cycle and the display's text after it.
    std::string display(GaugeInstance &gauge);
    // The value of the element at `index` in chain order after an update.
    double element_value(GaugeInstance &gauge, size_t index);
    int selected_channel(GaugeInstance &gauge);

    std::vector<KeyEvent> events_since(size_t mark) const;
    const KeyEvent *last_event(ID32 id) const;
    void set_tick(uint32_t tick_ms);

    std::string memory_folder() const;
    std::string memory_file() const;
    // The memory file's bytes; empty when there is none.
    std::vector<unsigned char> read_memory_file() const;
    void write_memory_file(const std::vector<unsigned char> &bytes) const;

    PanelHost host;
    std::string profile;
    int power_anchor_y = -1;  // where the module's power-drag anchor is
};
