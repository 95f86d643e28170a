// The panel behind the live page: a substitute host with the radio and the
// slat gauge placed, in that panel order, cycled 18 times a second on its
// own thread. Every call
// into the host, from the loop or from a request, holds one lock, so the
// module's callbacks never run at the same time.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_panel.h"
#include "bench/live/key_timeline.h"
#include "bench/live/panel_snapshot.h"
#include "bench/live/request_checks.h"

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
    // Starts and stops the update loop.
    void start();
    void stop();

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

    // Waits until the version is no longer `seen`, `timeout` passes or
    // interrupt_waits is called; returns the version then.
    uint64_t wait_for_change(uint64_t seen, std::chrono::milliseconds timeout);
    void interrupt_waits();

private:
    void run_loop();
    void cycle_gauges();  // with the lock held
    void apply_ramp();    // with the lock held
    void note_changes();  // with the lock held
    void note_lost_stores();  // with the lock held, after a mouse event
    uint64_t elapsed_ms() const;

    BenchPanel bench_;  // the host, the module and both gauges
    int face_width_ = 0;
    int face_height_ = 0;

    std::mutex lock_;  // guards everything below and every call into the host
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
    bool waits_interrupted_ = false;
    std::condition_variable changed_;

    std::chrono::steady_clock::time_point started_;
    std::atomic<bool> running_{false};
    std::thread loop_;
};
