#include "bench/bench_panel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

const char *default_module_path() { return PANELBENCH_MODULE_PATH; }
const char *default_resource_script() { return PANELBENCH_RESOURCE_SCRIPT; }

bool open_bench_panel(BenchPanel &panel, const std::string &module_path,
                      const std::string &profile_folder, std::string &error) {
    std::error_code failure;
    fs::create_directories(profile_folder, failure);
    if (failure || !fs::is_directory(profile_folder)) {
        error = "cannot create the profile folder " + profile_folder + ": " +
                (failure ? failure.message() : std::strerror(ENOTDIR));
        return false;
    }
    setenv("USERPROFILE", profile_folder.c_str(), 1);
    if (!panel.bitmaps.open(default_resource_script(), error)) return false;
    panel.host.set_bitmap_source(&panel.bitmaps);
    return panel.host.load(module_path, error);
}

GaugeInstance *place_or_set_up(BenchPanel &panel, const std::string &gauge_name) {
    if (gauge_name != RADIO_GAUGE_NAME && gauge_name != SLAT_GAUGE_NAME) return nullptr;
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
    if (!folder.empty()) fs::remove_all(folder, ignored);
}
