/*
 * Runs the module under test through the host and kernel substitutes, and turns a test's wishes
 * into the mouse events that a panel would send. Setting up points the module at a new profile
 * folder before loading it, and tearing down undoes this in the reverse spirit, module first and
 * folder after. Readings of the display and of elements run an update cycle first, so looking at a
 * gauge also moves it on by one cycle. The selector helpers rely on those readings to find out
 * where the knob stands and whether it arrived.
 */
#include "tests/module_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "kernel_control.h"
#include "substitute_host/radio_face_reading.h"

namespace fs = std::filesystem;

void ModuleTest::SetUp() {
    // In the temporary folder (TMPDIR), which the test command gives each run its own of.
    std::string pattern = (fs::temp_directory_path() / "tavelo-profile-XXXXXX").string();
    // mkdtemp writes the folder's final name over the X's in place, so the pattern can be kept as
    // the profile only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    profile = pattern;
    // The environment and the clock are set before the load, so code that runs while the module
    // loads already meets them.
    setenv("USERPROFILE", profile.c_str(), 1);
    substitute_kernel_set_tick(1000);
    std::string error;
    ASSERT_TRUE(host.load(TAVELO_MODULE_PATH, error)) << error;
}

void ModuleTest::TearDown() {
    // Unloaded first, so the module's closing code still has the profile folder, the test's clock
    // and the test's system calls.
    host.unload();
    std::error_code ignored;
    // A folder without owner permissions could be neither listed nor emptied. The root is opened
    // up first, and each entry before the iterator steps into it.
    fs::permissions(profile, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto &entry : fs::recursive_directory_iterator(profile, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(profile, ignored);
    substitute_kernel_use_real_clock();
    *substitute_kernel_system_calls_in_use() = *substitute_kernel_real_system_calls();
}

void ModuleTest::reload_module() {
    host.unload();
    std::string error;
    ASSERT_TRUE(host.load(TAVELO_MODULE_PATH, error)) << error;
}

GaugeInstance &ModuleTest::place_radio(uint32_t tick_ms) {
    set_tick(tick_ms);
    GaugeInstance *radio = host.place("Com_AR3201");
    // An ASSERT needs a function returning void; this one returns a reference, so it throws
    // instead.
    if (!radio) throw std::runtime_error("the module has no gauge Com_AR3201");
    return *radio;
}

GaugeInstance &ModuleTest::place_slats() {
    GaugeInstance *slats = host.place("Becs");
    if (!slats) throw std::runtime_error("the module has no gauge Becs");
    return *slats;
}

void ModuleTest::drag(GaugeInstance &gauge, FacePoint at, int dx, int dy, int steps) {
    int x = at.x, y = at.y;
    host.mouse_press(gauge, x, y);
    // This first drag event does not move the pointer, so three steps send four drag events.
    host.mouse_drag(gauge, x, y);
    for (int i = 0; i < steps; ++i) {
        x += dx;
        y += dy;
        host.mouse_drag(gauge, x, y);
    }
    host.mouse_release(gauge, x, y);
}

void ModuleTest::turn_selector(GaugeInstance &gauge, int steps) {
    if (steps == 0) return;
    // Up is to the left, 16 pixels a position: two steps up take x from 42 to 10.
    drag(gauge, SELECTOR, steps > 0 ? -16 : 16, 0, std::abs(steps));
}

int ModuleTest::selected_channel(GaugeInstance &gauge) {
    return channel_at_pointer(element_value(gauge, 5));
}

// A failed assertion leaves only this function; a caller such as store() carries on.
void ModuleTest::select(GaugeInstance &gauge, int channel) {
    int current = selected_channel(gauge);
    ASSERT_GE(current, 0);
    turn_selector(gauge, channel - current);
    ASSERT_EQ(selected_channel(gauge), channel);
}

void ModuleTest::turn_power(GaugeInstance &gauge, int steps) {
    // Before the first turn the anchor is -1 and the knob's own y, 27, serves. Two steps up then
    // end at 5; the next turn presses at 27 again but drags to 5 before stepping.
    int y = power_anchor_y < 0 ? POWER_KNOB.y : power_anchor_y;
    host.mouse_press(gauge, POWER_KNOB.x, POWER_KNOB.y);
    host.mouse_drag(gauge, POWER_KNOB.x, y);
    for (int i = 0; i < std::abs(steps); ++i) {
        y += steps > 0 ? -11 : 11;
        host.mouse_drag(gauge, POWER_KNOB.x, y);
    }
    host.mouse_release(gauge, POWER_KNOB.x, y);
    power_anchor_y = y;
}

void ModuleTest::click_store(GaugeInstance &gauge) {
    host.mouse_press(gauge, STORE_BUTTON.x, STORE_BUTTON.y);
    host.mouse_release(gauge, STORE_BUTTON.x, STORE_BUTTON.y);
}

void ModuleTest::store(GaugeInstance &gauge, int channel, uint32_t code) {
    select(gauge, 0);
    host.com_radio().set_code(code);
    select(gauge, channel);
    click_store(gauge);
}

// The listener gets this object's address as its context, so the destructor must clear it before
// the object is gone.
LostStores::LostStores() {
    substitute_kernel_listen_for_lost_stores(
        [](const char *reason, void *context) {
            static_cast<LostStores *>(context)->reasons_.push_back(reason);
        },
        this);
}

LostStores::~LostStores() { substitute_kernel_listen_for_lost_stores(nullptr, nullptr); }

std::string ModuleTest::display(GaugeInstance &gauge) {
    host.cycle(gauge);
    return gauge.display_text();
}

double ModuleTest::element_value(GaugeInstance &gauge, size_t index) {
    host.cycle(gauge);
    EXPECT_LT(index, gauge.elements.size());
    // A bad index fails the test without ending it, so 0.0 is returned rather than reading past
    // the elements.
    return index < gauge.elements.size() ? gauge.elements[index].value : 0.0;
}

// The mark is a number of events counted earlier, and must not exceed the number there are now.
std::vector<KeyEvent> ModuleTest::events_since(size_t mark) const {
    const auto &events = host.key_events();
    return std::vector<KeyEvent>(events.begin() + static_cast<long>(mark), events.end());
}

const KeyEvent *ModuleTest::last_event(ID32 id) const {
    const auto &events = host.key_events();
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->id == id) return &*it;
    return nullptr;
}

void ModuleTest::set_tick(uint32_t tick_ms) { substitute_kernel_set_tick(tick_ms); }

std::string ModuleTest::memory_folder() const { return profile + "/FSX Tavelo"; }

std::string ModuleTest::memory_file() const {
    return memory_folder() + "/StoredFrequencies.bcd";
}

std::vector<unsigned char> file_bytes(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(file)),
                                      std::istreambuf_iterator<char>());
}

std::vector<unsigned char> ModuleTest::read_memory_file() const { return file_bytes(memory_file()); }

bool write_file_bytes(const std::string &path, const std::vector<unsigned char> &bytes) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // Written as one item, so a result of 1 means every byte was taken. An empty list would give
    // 0, hence the separate test.
    bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    // Closing comes first in the expression, so the file is closed even after a failed write;
    // buffered bytes may also fail only here.
    return std::fclose(file) == 0 && written;
}

void ModuleTest::write_memory_file(const std::vector<unsigned char> &bytes) const {
    fs::create_directories(memory_folder());
    write_file_bytes(memory_file(), bytes);
}
