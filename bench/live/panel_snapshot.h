// What the page shows of the panel at one moment, copied out of the panel,
// and its JSON form for the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/session/timeline.h"
#include "bench/live/request_checks.h"

// A mouse area of the radio face, parents' offsets applied.
struct FaceArea {
    int x, y, width, height;
    bool hand;  // the area asks for the hand cursor
};

// A radio control as the page's keyboard works it, in the points the page
// posts (the window's, on a window): its area, the point to press it at,
// and the drag that makes one step along x or y (none for store: a click).
struct FaceControl {
    std::string name;
    int x, y, width, height;
    int press_x, press_y;
    int step;
    bool vertical;
};

// A store that did not reach the memory file, as the bench says it.
struct LostStore {
    uint64_t at_ms = 0;    // since the server started
    std::string message;   // "store to channel 3 not kept: REASON"
};

struct PanelSnapshot {
    uint64_t version = 0;       // grows when anything shown changes
    uint64_t face_version = 0;  // grows when the face image changes
    uint64_t served_since_us = 0;  // when the server began, in µs of the machine's steady
                                   // clock: another value is another server
    int face_width = 0;
    int face_height = 0;
    int face_scale = 0;         // the face image is this many times the face
    std::string window_name;    // the face image is this window of a panel.cfg, when named
    // Why the panel.cfg as last saved could not be laid out (FILE:LINE:
    // REASON), the window shown being the last good one; empty when it was.
    std::string window_problem;
    std::vector<std::string> window_warnings;  // the window shown's, "FILE:LINE: warning: ..."
    std::string panel_problem;  // why the panel cannot act (then nothing below is filled)
    bool recording = false;     // a recording is under way
    bool recording_full = false;  // it has ended by itself, full: Stop gives it
    int recording_marks = 0;    // marks in the recording under way or the last one
    uint64_t recording_started_ms = 0;  // when the last Record began, in timeline time
    bool recorded = false;      // there has been a Record: the rows since it are timed from it

    std::string display_text;   // the radio's string element
    unsigned com_code = 0;      // the host's COM frequency code
    int channel = -1;           // read off the selector pointer; -1 between marks
    int power = -1;             // read off the power indicator; -1 between marks

    std::string profile_folder;       // where the radio keeps its memory file
    bool profile_temporary = false;   // removed when the server stops
    std::vector<unsigned> built_in_memories;  // codes the radio holds without a file
    std::string memory_file;
    std::vector<float> memory_slots;  // the file's complete slots, channel 1 first
    std::vector<LostStore> lost_stores;  // the latest stores not kept, newest first
    uint64_t lost_store_count = 0;       // every store not kept since the start

    std::vector<FaceArea> areas;
    std::vector<FaceControl> controls;
    FaceArea radio_box{};  // where the radio is shown: the whole face, or its first box in the window
    // The host's values of PANEL_VARIABLES: the slat speeds shown are
    // those at its flap handle and G force.
    std::vector<double> variables;
    int slat_position = -1;           // the slat gauge's last KEY_SPOILERS_SET value
    double spoilers_handle = 0;       // SPOILERS_HANDLE_POS after the last cycle
    double slat_cycle_airspeed = 0;     // AIRSPEED on the slat gauge's last cycle
    double slat_previous_airspeed = 0;  // and on the cycle before
    double ramp_kt_per_second = 0;    // the airspeed's ramp; 0 when none
    std::vector<TimelineRow> timeline;  // newest first
};

std::string snapshot_json(const PanelSnapshot &snapshot);

