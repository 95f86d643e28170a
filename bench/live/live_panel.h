// The panel behind the live page: a substitute host with the radio and the
// slat gauge placed, in that panel order. The server's one thread drives it,
// as the simulator's panel thread drives the module: it cycles the gauges 18
// times a second (UPDATE_CYCLE_PERIOD) and between cycles hands it the
// page's requests, so the module's callbacks never run at the same time and
// nothing here needs a lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_panel.h"
#include "bench/live/key_timeline.h"
#include "bench/live/panel_snapshot.h"
#include "bench/live/request_checks.h"

inline constexpr int UPDATE_CYCLES_PER_SECOND = 18;
inline constexpr std::chrono::microseconds UPDATE_CYCLE_PERIOD{1000000 / UPDATE_CYCLES_PER_SECOND};

class LivePanel {
public:
    LivePanel();
    ~LivePanel();
    LivePanel(const LivePanel &) = delete;
    LivePanel &operator=(const LivePanel &) = delete;

    // Loads the module with its memories under `profile_folder`, sets the
    // slat gauge's variables to their initial values, learns the radio's
    // built-in memories and places both gauges.
    bool open(const std::string &module_path, const std::string &profile_folder,
              std::string &error);
    // The page then says that the profile goes when the server stops.
    void mark_profile_temporary() { profile_temporary_ = true; }
    // One update cycle: the ramp's step, the radio, then the slat gauge.
    void cycle();
    // Grows when anything the page shows changes.
    uint64_t version() const { return version_; }

    int face_width() const { return face_width_; }
    int face_height() const { return face_height_; }

    // Requests the page makes, already checked.
    void mouse(const MouseRequest &request);
    void set_variable(const VariableRequest &request);
    // Moves the airspeed by that many knots a second, a step each cycle, up
    // to the end of its range, where the ramp stops.
    void set_ramp(double kt_per_second);
    // Places the radio again: service 0 reloads the memories from the file.
    void reload_memories();

    PanelSnapshot snapshot();
    // The radio face as a PNG, and the face version it shows.
    bool face_png(std::vector<unsigned char> &png, uint64_t &face_version, std::string &error);

private:
    void cycle_gauges();
    void apply_ramp();
    void note_changes();
    void note_lost_stores();  // after a mouse event
    uint64_t elapsed_ms() const;

    BenchPanel bench_;  // the host, the module and both gauges
    int face_width_ = 0;
    int face_height_ = 0;

    const char *sender_ = "";  // the gauge whose code runs now
    KeyTimeline timeline_;
    int slat_position_ = -1;
    // AIRSPEED on the slat gauge's last cycle and on the one before, whose
    // single-precision copy the gauge compared it with; 0 before any, as
    // the gauge starts.
    double slat_cycle_airspeed_ = 0;
    double slat_previous_airspeed_ = 0;
    double ramp_kt_per_second_ = 0;
    std::string profile_folder_;
    bool profile_temporary_ = false;
    std::vector<unsigned> built_in_memories_;  // frequency codes, channel 1 first
    std::string memory_file_;
    std::vector<unsigned char> memory_bytes_;
    std::vector<LostStore> lost_stores_;  // the latest, oldest first
    uint64_t lost_store_count_ = 0;
    std::string face_signature_;
    std::string state_signature_;
    uint64_t version_ = 1;
    uint64_t face_version_ = 1;
    std::vector<unsigned char> face_png_;  // rendered for face_png_version_
    uint64_t face_png_version_ = 0;

    std::chrono::steady_clock::time_point started_;
};
