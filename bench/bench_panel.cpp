/*
 * Brings a panel up in a fixed order: the lost-store listener, the profile folder, USERPROFILE,
 * the bitmaps, then the module. After that its two gauges are placed, set up again or removed by
 * name, each through its own slot in the panel. Lost stores go from the kernel's callback into the
 * panel's list, and take_lost_stores empties that list into messages. One pointer names the panel
 * that listens, so opening a second panel moves the listening to it.
 */
#include "bench/bench_panel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "bench/memory_file.h"
#include "kernel_control.h"
#include "substitute_host/radio_face_reading.h"

namespace fs = std::filesystem;

const char *default_module_path() { return PANELBENCH_MODULE_PATH; }
const char *default_resource_script() { return PANELBENCH_RESOURCE_SCRIPT; }

namespace {

// A module file named without a folder is the one in the working folder;
// the loader would look for such a name among the system's libraries.
std::string module_file_path(const std::string &module_path) {
    return module_path.find('/') == std::string::npos ? "./" + module_path : module_path;
}

// The panel whose radio's lost stores the kernel tells; one at a time.
BenchPanel *listening_panel = nullptr;

// The panel comes back through `context`, since a plain function pointer carries no state. The
// reason is copied into a string, so the kernel's text need not outlive the call.
void note_lost_store(const char *reason, void *context) {
    static_cast<BenchPanel *>(context)->lost_store_reasons.push_back(reason);
}

}  // namespace

BenchPanel::~BenchPanel() {
    // A panel that has since given way to another must leave the listener alone: it now serves the
    // newer panel.
    if (listening_panel != this) return;
    substitute_kernel_listen_for_lost_stores(nullptr, nullptr);
    listening_panel = nullptr;
}

std::vector<std::string> take_lost_stores(BenchPanel &panel) {
    std::vector<std::string> messages;
    // Stays -1 without a placed radio or a needle in it; the message then says "store" and names
    // no channel.
    int channel = -1;
    if (panel.radio)
        if (const ElementState *pointer = panel.radio->first_of_kind(ELEMENT_TYPE_NEEDLE))
            channel = channel_at_pointer(panel.host.read_needle(*pointer));
    const std::string store =
        channel < 0 ? "store" : "store to channel " + std::to_string(channel);
    const std::string too_long = profile_path_too_long(panel.profile_folder);
    for (const std::string &reason : panel.lost_store_reasons)
        messages.push_back(store + " not kept: " + (too_long.empty() ? reason : too_long));
    panel.lost_store_reasons.clear();
    return messages;
}

bool open_bench_panel(BenchPanel &panel, const std::string &module_path,
                      const std::string &profile_folder, std::string &error) {
    // Listening starts before the module is loaded, so a store lost during the load is noted too.
    // It stays on when a later step fails, until the destructor ends it.
    listening_panel = &panel;
    substitute_kernel_listen_for_lost_stores(note_lost_store, &panel);
    std::error_code failure;
    fs::create_directories(profile_folder, failure);
    // When no error was reported but the path is still no folder, `failure` has no text to give,
    // so ENOTDIR supplies it.
    if (failure || !fs::is_directory(profile_folder)) {
        error = "cannot create the profile folder " + profile_folder + ": " +
                (failure ? failure.message() : std::strerror(ENOTDIR));
        return false;
    }
    // Set before the load, so that module code run by loading already sees it. The 1 replaces a
    // value already there, for the whole process.
    setenv("USERPROFILE", profile_folder.c_str(), 1);
    panel.profile_folder = profile_folder;
    if (!panel.bitmaps.open(default_resource_script(), error)) return false;
    // The host gets the address of a member, which holds as long as the panel itself exists.
    panel.host.set_bitmap_source(&panel.bitmaps);
    return panel.host.load(module_file_path(module_path), error);
}

GaugeInstance *place_or_set_up(BenchPanel &panel, const std::string &gauge_name) {
    // Other names leave here, so the choice below can take whatever is not the radio for the
    // slats.
    if (gauge_name != RADIO_GAUGE_NAME && gauge_name != SLAT_GAUGE_NAME) return nullptr;
    // A reference to the panel's own pointer: the assignment below fills the slot, and a null from
    // the host leaves it empty for another try.
    GaugeInstance *&slot = gauge_name == RADIO_GAUGE_NAME ? panel.radio : panel.slats;
    if (slot)
        panel.host.set_up(*slot);
    else
        slot = panel.host.place(gauge_name);
    return slot;
}

bool remove_gauge(BenchPanel &panel, const std::string &gauge_name) {
    GaugeInstance **slot = gauge_name == RADIO_GAUGE_NAME  ? &panel.radio
                           : gauge_name == SLAT_GAUGE_NAME ? &panel.slats
                                                           : nullptr;
    if (!slot || !*slot) return false;
    // The slot is emptied after the host has used it; take_lost_stores would otherwise read the
    // needle of a removed gauge.
    panel.host.remove(**slot);
    *slot = nullptr;
    return true;
}

std::string make_temporary_folder(const std::string &prefix) {
    std::string folder, error;
    return make_temporary_folder(prefix, folder, error) ? folder : std::string();
}

bool make_temporary_folder(const std::string &prefix, std::string &folder, std::string &error) {
    std::error_code failure;
    fs::path base = fs::temp_directory_path(failure);
    if (failure) base = "/tmp";
    // mkdtemp writes the final name over the six X's, so the pattern must be a string of our own
    // that it can change.
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot create a temporary folder in " + base.string() + ": " +
                std::strerror(errno);
        return false;
    }
    folder = pattern;
    return true;
}

void remove_folder(const std::string &folder) {
    std::error_code ignored;
    // The empty name that make_temporary_folder gives on failure is passed over, and a folder that
    // cannot be removed is not reported.
    if (!folder.empty()) fs::remove_all(folder, ignored);
}
