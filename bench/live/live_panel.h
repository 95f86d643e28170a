// The panel behind the live page: a panel session (bench/session/) with the
// radio and the slat gauge placed, in that panel order. The server's one
// thread drives it, as the simulator's panel thread drives the module: it
// cycles the gauges 18 times a second (UPDATE_CYCLE_PERIOD) and between
// cycles hands it the page's requests, each made into the scenario action
// a file would hold and applied by the session as `panelbench run` applies
// it, so the module's callbacks never run at the same time and nothing
// here needs a lock.
//
// The host clock the module reads and the times of the page's actions are
// the session's, counted from the update cycles, so that a recording of the
// applied actions (bench/session/scenario_recorder.h) replays on the same
// cycles; the key-event rows are the session's timeline's.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/live/panel_snapshot.h"
#include "bench/live/request_checks.h"
#include "bench/panel_cfg/window_layout.h"
#include "bench/session/update_cycles.h"
#include "bench/session/panel_session.h"
#include "bench/session/scenario_recorder.h"

inline constexpr const char *NOT_RECORDING = "nothing is being recorded: press Record first";
// The name Stop offers the recorded file under.
inline constexpr const char *RECORDED_FILE_NAME = "recorded.scenario";
inline constexpr const char *RECORDING_FULL = "the recording is full: Stop gives the file";

// The wall-clock period the server's timer cycles the panel at; the
// panel's own clock counts each cycle at k * 1000 / 18 ms (update_cycles.h).
inline constexpr std::chrono::microseconds UPDATE_CYCLE_PERIOD{
    static_cast<long>(1000000 / UPDATE_CYCLES_PER_SECOND)};

// At most this many times the simulator's rate (serve --cycle-speed).
inline constexpr int MAX_CYCLE_SPEED = 100;

using FileStamp = std::array<int64_t, 5>;

class LivePanel {
public:
    // A recording ends by itself before its file would pass
    // `max_recording_bytes`.
    explicit LivePanel(size_t max_recording_bytes = MAX_RECORDING_BYTES);

    // Loads the module with its memories under `profile_folder`, sets the
    // slat gauge's variables to their initial values, learns the radio's
    // built-in memories and places both gauges.
    bool open(const std::string &module_path, const std::string &profile_folder,
              std::string &error);
    // The page then says that the profile goes when the server stops.
    void mark_profile_temporary() { page_.profile_temporary = true; }
    // Cycles `speed` times as often as the simulator (tests that must see a
    // display test or a ramp through); each still counts 1/18 s on the
    // panel's clock, and the page's actions take times on that clock.
    void set_cycle_speed(int speed) { cycle_speed_ = speed; }
    std::chrono::microseconds cycle_period() const { return UPDATE_CYCLE_PERIOD / cycle_speed_; }
    // One update cycle: the ramp's step, the radio, then the slat gauge.
    void cycle();
    // Grows when anything the page shows changes.
    uint64_t version() const { return version_; }

    // Both gauges sit at their places in this window of a panel.cfg, the
    // page shows the window as `render --panel` draws it, and the page's
    // points are the window's (serve --panel). Before open, or after it
    // when the panel.cfg was edited (panel_window_watch.h): the gauges move
    // to their new places, their state and a recording kept.
    void show_window(WindowLayout window);
    // The panel.cfg as edited could not be laid out: the page says why,
    // and keeps the window shown.
    void window_not_laid_out(const std::string &problem);
    // The space the page's points are in: the face's, or the window's.
    int points_width() const { return window_ ? window_->width : face_width_; }
    int points_height() const { return window_ ? window_->height : face_height_; }

    // Actions the page asks for, already checked (request_checks.h):
    // a mouse request's points are the face's, or with a window shown the
    // window's; a `set` of one of PANEL_VARIABLES.
    void mouse(MouseRequest mouse);
    void set_variable(const SetVariable &set);
    // Moves the airspeed at that many knots a second, set on each cycle, up
    // to the end of its range, where the ramp stops; 0 stops it. Setting
    // the airspeed while it ramps goes on at the same rate from there.
    void set_ramp(double kt_per_second);
    // Places the radio again: service 0 reloads the memories from the file.
    void reload_memories();

    // Recording. Record starts the panel afresh, as `panelbench run` starts
    // a scenario: the module loaded again (its memories from the file,
    // which the recording's first line, `memories`, writes for the replay),
    // the variables kept, both gauges placed with the host clock the file
    // names; from then on every action goes into the file. False, with the
    // reason and (when asked for) the status for it: 409 while a recording
    // is under way, or full with its file not yet taken by Stop (the reason
    // says since when), 500 when the module cannot
    // be loaded again, after which the panel refuses every action.
    bool start_recording(std::string &error, int *status = nullptr);
    // Adds expectations for what the page shows now, with the designer's
    // note as their comment; false, with the reason, when nothing is being
    // recorded or the recording is full.
    bool mark(std::string &reason, const std::string &note = "");
    // Ends the recording with expectations for what the page shows now (a
    // full one ended when it filled), and gives the file; false when no
    // recording is under way.
    bool stop_recording(std::string &scenario);
    // The recording under way, ended now ("the server stopped"), or the
    // last one; empty when there was none.
    std::string finish_recording();

    PanelSnapshot snapshot();
    // The /state reply for what the panel shows now: built once for each
    // change, the same bytes for every request until the next, kept for as
    // long as a reply on its way holds them.
    const std::shared_ptr<const std::string> &state_json();
    // The radio face as a PNG, rendered once for each face version; false,
    // with the reason, when the panel cannot draw it.
    bool face_png(std::shared_ptr<const std::string> &png, uint64_t &face_version, std::string &error);
    // The page `page` with its face image's size (page_files.h), built once
    // for each size.
    const std::shared_ptr<const std::string> &page_document(std::string_view page);

private:
    bool load(std::string &error);
    bool begin_action(bool same_time = false);  // false when the panel cannot act
    // The panel can act and the recording takes the action: Mark and Stop.
    bool begin_recorded_action() { return recorder_.recording() && begin_action() && recorder_.recording(); }
    void act(Action action, const std::string &comment = "");
    void start_ramp(double kt_per_second);
    void end_recording(const std::string &why);
    // Ends the recording under way with `why` (a full one ended already),
    // takes its file, and gives it.
    std::string close_recording(const std::string &why);
    void end_recording_if_full(uint64_t time_ms);  // before what comes at `time_ms`
    void read_memory_file_if_touched();
    ShownOnPage shown() const;
    void place_in_window();
    bool window_point_to_face(MouseRequest &mouse);
    struct Signature;
    struct Filling;
    template <class Visit>
    void walk_shown(Visit &visit);
    void note_changes();
    uint64_t elapsed_ms() const;

    PanelSession session_;  // the host, the module, both gauges, the clock and the timeline
    ScenarioRecorder recorder_;
    // What the page shows that the host does not hold: the profile, the
    // memories, the lost stores, the slat gauge's last position and trend,
    // the ramp, the problem; snapshot() adds the rest.
    PanelSnapshot page_;
    std::string module_path_;
    int face_width_ = 0;
    int face_height_ = 0;
    std::unique_ptr<WindowLayout> window_;  // serve --panel
    bool window_press_on_radio_ = false;    // the last press in the window reached the radio
    bool usable_ = false;      // the module is loaded and both gauges placed
    uint32_t tick_at_zero_;    // the host clock at panel time 0
    // The last drag: a drag of the same step before the next cycle takes
    // its time, so the recording joins them.
    Action last_drag_;
    uint64_t last_drag_cycles_ = UINT64_MAX;  // the cycles run when it came
    std::vector<float> memories_at_record_;  // the memory file's slots then
    FileStamp memory_file_stamp_{};           // the file's when it was last read

    // What the page showed at the last change, the face's and the rest's
    // (note_changes), and the buffers the next look is built in.
    std::string face_signature_, rest_signature_;
    std::string face_now_, rest_now_;
    std::vector<double> variables_now_;  // PANEL_VARIABLES' values, for the walk
    uint64_t version_ = 1;
    uint64_t face_version_ = 1;
    // Bytes built once for what they show (the face version; the version
    // and the rows' event count), shared with the replies on their way.
    struct Built {
        std::shared_ptr<const std::string> bytes;
        std::pair<uint64_t, uint64_t> made_for;
    };
    Built face_png_, state_json_, page_document_;

    std::chrono::steady_clock::time_point started_;
    int cycle_speed_ = 1;
};
