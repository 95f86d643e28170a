#include "bench/live/live_panel.h"

#include <sys/stat.h>

#include "bench/memory_file.h"
#include "bench/radio_controls.h"
#include "bench/scenario/ramp.h"
#include "bench/session/built_in_memories.h"
#include "kernel_control.h"

namespace {

constexpr size_t TIMELINE_ROWS = 200;
constexpr size_t LOST_STORES_SHOWN = 5;

// What tells a change of the file without reading it: its inode, size,
// modification time and mode; zeros when there is none.
FileStamp file_stamp(const std::string &path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return {};
    return {static_cast<int64_t>(status.st_ino), status.st_size, status.st_mtim.tv_sec,
            status.st_mtim.tv_nsec, status.st_mode};
}

}  // namespace

LivePanel::LivePanel(size_t max_recording_bytes)
    : session_(TimelineViews{nullptr, false, TIMELINE_ROWS}),
      recorder_(max_recording_bytes),
      tick_at_zero_(GetTickCount()),
      started_(std::chrono::steady_clock::now()) {
    session_.on_key_event = [this](const KeyEvent &event) {
        if (session_.sender() == SLAT_GAUGE_NAME && event.id == KEY_SPOILERS_SET)
            page_.slat_position = static_cast<int>(event.value);
    };
    session_.on_lost_store = [this](const std::string &message) {
        page_.lost_stores.insert(page_.lost_stores.begin(), {session_.panel_ms(), message});
        ++page_.lost_store_count;
        if (page_.lost_stores.size() > LOST_STORES_SHOWN) page_.lost_stores.pop_back();
    };
}

bool LivePanel::open(const std::string &module_path, const std::string &profile_folder,
                     std::string &error) {
    module_path_ = module_path;
    page_.profile_folder = profile_folder;
    page_.memory_file = memory_file_path(profile_folder);
    page_.built_in_memories = learn_built_in_memories(module_path_);  // while no panel holds the module
    if (!load(error)) return false;
    const BenchPanel &bench = session_.panel();
    face_width_ = bench.radio->elements[0].bitmaps[0].width;
    face_height_ = bench.radio->elements[0].bitmaps[0].height;
    cycle();
    return true;
}

// The session opened afresh, on a new count of its clock, with the module,
// the host clock, the variables, and both gauges placed at the count's time
// 0: the actions a recording opens with. The variables keep the values the
// host holds; the first start, or one after a panel that could not act,
// takes their initial values.
bool LivePanel::load(std::string &error) {
    std::vector<double> values;
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i)
        values.push_back(usable_ ? session_.panel().host.variable(PANEL_VARIABLES[i].id)
                                 : PANEL_VARIABLES[i].initial);
    usable_ = false;
    last_drag_cycles_ = UINT64_MAX;
    if (!session_.open(module_path_, page_.profile_folder, error, elapsed_ms())) return false;
    act(action_at(0, SetClock{static_cast<uint32_t>(tick_at_zero_ + session_.start_ms())}),
        "the host clock: the set-up picks the same channel");
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i)
        act(action_at(0, SetVariable{PANEL_VARIABLES[i].id, values[i]}));
    for (const char *gauge : {RADIO_GAUGE_NAME, SLAT_GAUGE_NAME}) act(action_at(0, Place{gauge}));
    BenchPanel &bench = session_.panel();
    if (!bench.radio || !bench.slats) {
        error = module_path_ + ": the module has no gauge named " +
                (bench.radio ? SLAT_GAUGE_NAME : RADIO_GAUGE_NAME);
        return false;
    }
    if (bench.radio->elements.empty() || bench.radio->elements[0].bitmaps.empty()) {
        error = "the radio's face bitmap did not load";
        for (const std::string &problem : bench.host.problems()) error += "; " + problem;
        return false;
    }
    if (window_) place_in_window();
    usable_ = true;
    return true;
}

// The session applies it, the recording writes it.
// Every caller has made sure the panel can act: load, or begin_action.
void LivePanel::act(Action action, const std::string &comment) {
    action.time_ms = session_.now_ms();
    std::string error;
    session_.apply(action, error);  // the page's actions all apply
    if (recorder_.recording()) recorder_.action(action, comment);
    read_memory_file_if_touched();
}

// After a store or a set-up, or when the file's stamp shows that another
// program changed it: the page shows the file as it is.
void LivePanel::read_memory_file_if_touched() {
    FileStamp stamp = file_stamp(page_.memory_file);
    if (!session_.take_memory_touched() && stamp == memory_file_stamp_) return;
    memory_file_stamp_ = stamp;
    page_.memory_slots = memory_slots(read_memory_file(page_.memory_file));
}

// The panel order: the radio, then the slat gauge.
void LivePanel::cycle() {
    if (!usable_) return;
    end_recording_if_full(cycle_clock_ms(session_.cycles()));
    session_.run_cycle();
    read_memory_file_if_touched();
    page_.slat_previous_airspeed = page_.slat_cycle_airspeed;
    page_.slat_cycle_airspeed = session_.panel().host.variable(AIRSPEED);
    if (!session_.ramping(AIRSPEED)) page_.ramp_kt_per_second = 0;
    note_changes();
}

// An action from the page comes between two cycles: it takes its time and
// the host clock from the session's clock, after the cycles run so far, or
// the time of the action before. A recording that has no room left for it
// ends first.
bool LivePanel::begin_action(bool same_time) {
    if (!usable_) return false;
    if (!same_time) session_.take_action_time(elapsed_ms());
    end_recording_if_full(session_.now_ms());
    return true;
}

// Held where it is (stopped, or at the range's end) it is a `set`, acted
// only where it ends a ramp under way: of the value the page shows, which
// the host then holds, as the recording writes it.
void LivePanel::start_ramp(double kt_per_second) {
    bool was_ramping = session_.ramping(AIRSPEED);
    Action action = ramp_at_rate(AIRSPEED, session_.panel().host.variable(AIRSPEED), kt_per_second);
    SetVariable *set = std::get_if<SetVariable>(&action.what);
    bool held = set != nullptr;
    if (held) set->value = at_page_precision(set->value);
    if (!held || was_ramping) act(action);
    page_.ramp_kt_per_second = held ? 0 : kt_per_second;
}

void LivePanel::set_ramp(double kt_per_second) {
    if (!begin_action()) return;
    start_ramp(kt_per_second);
    note_changes();
}

uint64_t LivePanel::elapsed_ms() const {
    return static_cast<uint64_t>(cycle_speed_) *
           static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - started_)
                                     .count());
}

void LivePanel::mouse(MouseRequest mouse) {
    if (!usable_ || (window_ && !window_point_to_face(mouse))) return;
    int dx = mouse.x - session_.pointer_x(), dy = mouse.y - session_.pointer_y();
    // A drag that would join the last one on the recording's line, had it
    // its time, takes its time: no cycle has run since.
    const Action drag = action_at(last_drag_.time_ms, Drag{dx, dy, 1});
    bool joins = mouse.kind == MouseKind::drag && last_drag_cycles_ == session_.cycles() &&
                 drag_joins(last_drag_, drag);
    if (!begin_action(joins)) return;
    std::string comment;
    last_drag_cycles_ = UINT64_MAX;
    const FacePoint at{mouse.x, mouse.y};
    if (mouse.kind == MouseKind::press) {
        comment = radio_control_at(session_.panel().host, *session_.panel().radio, mouse.x, mouse.y);
        act(action_at(0, Press{"", at}), comment);
    } else if (mouse.kind == MouseKind::drag) {
        act(action_at(0, Drag{dx, dy, 1}));
        last_drag_ = action_at(session_.now_ms(), Drag{dx, dy, 1});
        last_drag_cycles_ = session_.cycles();
    } else {  // a release where the pointer is, else at the point
        act(action_at(0, Release{dx != 0 || dy != 0 ? std::optional<FacePoint>(at) : std::nullopt}));
    }
    note_changes();
}

// A set of the airspeed ends its ramp: one at the same rate starts from there.
void LivePanel::set_variable(const SetVariable &set) {
    if (!begin_action()) return;
    act(action_at(0, set));
    if (set.variable == AIRSPEED && page_.ramp_kt_per_second != 0) start_ramp(page_.ramp_kt_per_second);
    note_changes();
}

void LivePanel::reload_memories() {
    if (!begin_action()) return;
    act(action_at(0, Place{RADIO_GAUGE_NAME}), "Reload: the radio set up again");
    note_changes();
}
