// The bench's panel: a substitute host that has loaded a gauge module (the
// native TaveloGau built beside the bench, or another file), finds the
// module's bitmaps through the resource script, and holds at most one
// instance of each of the two gauges.
//
// The radio keeps its memories under the profile folder the panel is given
// (USERPROFILE is pointed there), so a bench run never touches the user's
// own memory file. A store that does not reach the file is told to the
// panel by the substitute kernel, with the reason, and the bench shows it.
#pragma once

#include <string>
#include <vector>

#include "bench/scenario/scenario.h"  // RADIO_GAUGE_NAME, SLAT_GAUGE_NAME
#include "substitute_host/panel_host.h"
#include "substitute_host/resource_script_bitmaps.h"


// The native module and the resource script this bench was built with.
const char *default_module_path();
const char *default_resource_script();

struct BenchPanel {
    BenchPanel() = default;
    ~BenchPanel();
    BenchPanel(const BenchPanel &) = delete;
    BenchPanel &operator=(const BenchPanel &) = delete;

    PanelHost host;
    ResourceScriptBitmaps bitmaps;
    GaugeInstance *radio = nullptr;
    GaugeInstance *slats = nullptr;
    // The kernel's reasons for the stores lost since take_lost_stores.
    std::vector<std::string> lost_store_reasons;
    std::string profile_folder;  // what USERPROFILE points at
};

// Points USERPROFILE at `profile_folder` (created if missing), loads the
// module and the bitmaps. No gauge is placed yet.
bool open_bench_panel(BenchPanel &panel, const std::string &module_path,
                      const std::string &profile_folder, std::string &error);

// The stores lost since the last call, oldest first, each as "store to
// channel 3 not kept: REASON": the channel the selector points at now.
// Under a profile path too long for the radio, every store is lost for
// that, and that is the reason given.
// Call it after the mouse event that stored, not from inside the module.
std::vector<std::string> take_lost_stores(BenchPanel &panel);

// Places the gauge of that name, or runs its set-up again (service 0,
// install, initialize) when it is placed already. Null when the module has
// no gauge of that name.
GaugeInstance *place_or_set_up(BenchPanel &panel, const std::string &gauge_name);

// Takes the gauge of that name off the panel (kill, then forgotten); a
// later place_or_set_up puts it last in panel order. False when it is not
// placed.
bool remove_gauge(BenchPanel &panel, const std::string &gauge_name);

// A fresh empty folder under the system's temporary folder, for a profile
// that lives as long as one run; empty on failure.
std::string make_temporary_folder(const std::string &prefix);
// The same, with the reason when it cannot be made.
bool make_temporary_folder(const std::string &prefix, std::string &folder, std::string &error);
void remove_folder(const std::string &folder);
