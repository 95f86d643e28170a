// What the live panel shows and where: the snapshot for the page, its JSON
// kept for each change, the face's PNG kept for each face version, the
// signatures that tell a change, and a window of a panel.cfg the face sits
// in, its points mapped onto the face.
#include <algorithm>

#include "bench/face_renderer.h"
#include "bench/live/live_panel.h"
#include "bench/live/page_files.h"
#include "bench/memory_file.h"
#include "bench/panel_cfg/window_points.h"
#include "bench/radio_controls.h"
#include "bench/window_picture.h"
#include "substitute_host/radio_face_reading.h"

namespace {

constexpr int FACE_SCALE = 3;
constexpr size_t WINDOW_WARNINGS_SHOWN = 20;

// Adds the value's bytes: the same bytes show the same on the page, NaN included.
template <typename T>
void append_bytes(std::string &signature, const T &value) {
    signature.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// The face's areas as they show in each box of the radio in the window,
// and each other gauge's box as an area without the hand, in the order the
// window draws them: the page takes the last area holding the pointer, so
// a box over the radio hides its areas there, as it takes their presses.
std::vector<FaceArea> areas_in_window(const WindowLayout &window, int face_width, int face_height,
                                      const std::vector<FaceArea> &on_face) {
    std::vector<FaceArea> shown;
    for (const LaidOutGauge &gauge : window.gauges) {
        if (!gauge.line.placed) continue;
        if (!gauge.ours || gauge.line.gauge != RADIO_GAUGE_NAME) {
            WindowRect box = box_of(gauge);
            shown.push_back({box.x, box.y, box.width, box.height, false});
            continue;
        }
        for (const FaceArea &area : on_face) {
            WindowRect rect = face_rect_in_window(gauge, face_width, face_height,
                                                  {area.x, area.y, area.width, area.height});
            shown.push_back({rect.x, rect.y, rect.width, rect.height, area.hand});
        }
    }
    return shown;
}

PIXBOX pixel_box(const WindowRect &rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// The radio's controls in the window's points, over its first box there:
// the points that map into each area, a point that maps to the press point
// (one of the two by two face pixels from it where the box shrinks the
// face), and the fewest window pixels whose drag goes the step's face
// pixels or more, the mapping being floor((window - box origin) * face
// size / box size). A control under another gauge's box is left out: a
// press there reaches that gauge.
std::vector<FaceControl> controls_in_window(const WindowLayout &window, const LaidOutGauge &radio, int face_width,
                                            int face_height, const std::vector<FaceControl> &on_face) {
    std::vector<FaceControl> shown;
    WindowRect box = box_of(radio);
    for (FaceControl control : on_face) {
        WindowRect area = face_rect_in_window(radio, face_width, face_height,
                                              {control.x, control.y, control.width, control.height});
        WindowRect press = face_rect_in_window(radio, face_width, face_height, {control.press_x, control.press_y, 1, 1});
        if (press.width == 0 || press.height == 0)
            press = face_rect_in_window(radio, face_width, face_height, {control.press_x, control.press_y, 2, 2});
        if (area.width == 0 || area.height == 0 || press.width == 0 || press.height == 0) continue;
        if (gauge_line_at(window, press.x, press.y) != &radio) continue;
        int shown_px = control.vertical ? box.height : box.width, face_px = control.vertical ? face_height : face_width;
        control = {control.name, area.x, area.y, area.width, area.height, press.x, press.y,
                   (control.step * shown_px + face_px - 1) / face_px, control.vertical};
        shown.push_back(control);
    }
    return shown;
}

}  // namespace

void LivePanel::show_window(WindowLayout window) {
    window_ = std::make_unique<WindowLayout>(std::move(window));
    page_.window_problem.clear();
    page_.window_warnings.assign(window_->warnings.begin(),
                                 window_->warnings.begin() + std::min(window_->warnings.size(), WINDOW_WARNINGS_SHOWN));
    if (!usable_) return;
    bool pressed = window_press_on_radio_;  // a drag under way goes on
    place_in_window();
    window_press_on_radio_ = pressed;
    ++face_version_;  // drawn again, the same face in another window
    ++version_;
}

void LivePanel::window_not_laid_out(const std::string &problem) {
    page_.window_problem = problem;
    ++version_;
}

// Each gauge at its first line in the window; the slat gauge has none when
// the window does not place it.
void LivePanel::place_in_window() {
    window_press_on_radio_ = false;
    BenchPanel &bench = session_.panel();
    const std::pair<GaugeInstance *, const char *> gauges[] = {{bench.radio, RADIO_GAUGE_NAME},
                                                               {bench.slats, SLAT_GAUGE_NAME}};
    for (const auto &[gauge, name] : gauges)
        if (const LaidOutGauge *line = first_line_of(*window_, name))
            bench.host.place_in_window(*gauge, pixel_box(box_of(*line)));
}

// The window point as the host maps it onto the radio's face. A press
// reaches the gauge on top at the point; on a box of the radio, the host
// takes that box for it (a window may place the radio twice). False for a
// press on anything else, and for the drags and the release after it,
// which do nothing.
bool LivePanel::window_point_to_face(MouseRequest &action) {
    BenchPanel &bench = session_.panel();
    if (action.kind == MouseKind::press) {
        const LaidOutGauge *top = gauge_line_at(*window_, action.x, action.y);
        window_press_on_radio_ = top && top->ours && top->line.gauge == RADIO_GAUGE_NAME;
        if (window_press_on_radio_) bench.host.place_in_window(*bench.radio, pixel_box(box_of(*top)));
    }
    bool on_radio = window_press_on_radio_;
    if (action.kind == MouseKind::release) window_press_on_radio_ = false;
    if (!on_radio) return false;
    PIXPOINT face = bench.host.window_to_face(*bench.radio, action.x, action.y);
    action.x = face.x;
    action.y = face.y;
    return true;
}

// Tells a change by the bytes of what the walk shows: the face's, then the
// rest's; a version grows where its bytes differ from the last change's.
// Built into buffers kept from cycle to cycle: once grown, a cycle
// allocates nothing.
struct LivePanel::Signature {
    std::string &face, &rest;
    void face_element(const ElementState &element) {
        append_bytes(face, element.value);
        append_bytes(face, element.value_x);
        face.append(element.text).push_back('\0');
    }
    template <class T>
    void operator()(T PanelSnapshot::*, const T &value) {
        append_bytes(rest, value);
    }
    void operator()(std::string PanelSnapshot::*, const std::string &text) {
        rest.append(text).push_back('\0');
    }
    template <class T>
    void operator()(std::vector<T> PanelSnapshot::*, const std::vector<T> &values) {
        append_bytes(rest, values.size());
        for (const T &value : values) append_bytes(rest, value);
    }
    // The rows: a new one shows; a repeat counted on its row does not
    // raise the version (state_json builds the reply again for it).
    void rows(const KeyEventRows &rows) { append_bytes(rest, rows.rows_recorded()); }
};

// Fills the snapshot's fields from the walk.
struct LivePanel::Filling {
    PanelSnapshot &snapshot;
    void face_element(const ElementState &) {}
    template <class T>
    void operator()(T PanelSnapshot::*field, const T &value) {
        snapshot.*field = value;
    }
    void rows(const KeyEventRows &rows) {
        snapshot.timeline.assign(rows.rows().rbegin(), rows.rows().rend());
    }
};

// Every value the page shows of a usable panel that the cycles and the
// page's actions move, in one walk: note_changes tells a change by it, and
// snapshot() fills the page's values from it, so a value the page shows
// is a value that raises the version. What changes only with an event of
// its own (the recording, the window and its layout, the areas and the
// controls' places, a problem) raises the version where it happens.
template <class Visit>
void LivePanel::walk_shown(Visit &visit) {
    BenchPanel &bench = session_.panel();
    for (const ElementState &element : bench.radio->elements) visit.face_element(element);
    visit(&PanelSnapshot::display_text, bench.radio->display_text());
    visit(&PanelSnapshot::com_code, static_cast<unsigned>(bench.host.com_radio().code()));
    const ElementState *pointer = bench.radio->first_of_kind(ELEMENT_TYPE_NEEDLE);
    visit(&PanelSnapshot::channel, pointer ? channel_at_pointer(pointer->value) : -1);
    const ElementState *indicator = bench.radio->first_of_kind(ELEMENT_TYPE_SLIDER);
    visit(&PanelSnapshot::power, indicator ? power_at_indicator(indicator->value) : -1);
    visit(&PanelSnapshot::slat_position, page_.slat_position);
    visit.rows(session_.timeline().rows());
    visit(&PanelSnapshot::ramp_kt_per_second, page_.ramp_kt_per_second);
    visit(&PanelSnapshot::slat_cycle_airspeed, page_.slat_cycle_airspeed);
    visit(&PanelSnapshot::slat_previous_airspeed, page_.slat_previous_airspeed);
    visit(&PanelSnapshot::lost_store_count, page_.lost_store_count);
    visit(&PanelSnapshot::spoilers_handle, bench.host.variable(SPOILERS_HANDLE_POS));
    variables_now_.clear();
    for (size_t i = 0; i < PANEL_VARIABLE_COUNT; ++i)
        variables_now_.push_back(bench.host.variable(PANEL_VARIABLES[i].id));
    visit(&PanelSnapshot::variables, variables_now_);
    visit(&PanelSnapshot::memory_slots, page_.memory_slots);
}

void LivePanel::note_changes() {
    if (!usable_) return;
    face_now_.clear();
    rest_now_.clear();
    Signature signature{face_now_, rest_now_};
    walk_shown(signature);
    bool face_changed = face_now_ != face_signature_;
    if (face_changed) ++face_version_;
    if (face_changed || rest_now_ != rest_signature_) ++version_;
    face_now_.swap(face_signature_);
    rest_now_.swap(rest_signature_);
}

PanelSnapshot LivePanel::snapshot() {
    PanelSnapshot snapshot = page_;
    snapshot.version = version_;
    snapshot.face_version = face_version_;
    snapshot.served_since_us = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(started_.time_since_epoch()).count());
    snapshot.face_width = points_width();
    snapshot.face_height = points_height();
    snapshot.face_scale = window_ ? 1 : FACE_SCALE;
    if (window_) snapshot.window_name = window_->name;
    snapshot.recording = recorder_.open();
    snapshot.recording_full = recorder_.full();
    snapshot.recording_marks = recorder_.marks();
    snapshot.recording_started_ms = session_.start_ms();  // a recording starts the session's count
    snapshot.recorded = recorder_.open() || !recorder_.text().empty();
    if (!usable_) {
        Filling rows_only{snapshot};
        rows_only.rows(session_.timeline().rows());
        return snapshot;
    }
    Filling filling{snapshot};
    walk_shown(filling);
    BenchPanel &bench = session_.panel();
    for (const MouseArea &area : bench.radio->areas)
        snapshot.areas.push_back({area.box.x, area.box.y, area.box.size_x, area.box.size_y,
                                  area.rect->cursor == CURSOR_HAND});
    if (window_) snapshot.areas = areas_in_window(*window_, face_width_, face_height_, snapshot.areas);
    for (const RadioControlPlace &place : radio_control_places(bench.host, *bench.radio)) {
        snapshot.controls.push_back({place.name, place.box.x, place.box.y, place.box.size_x, place.box.size_y,
                                     place.press_x, place.press_y, place.step_px, place.vertical});
    }
    snapshot.radio_box = {0, 0, face_width_, face_height_, false};
    if (const LaidOutGauge *radio = window_ ? first_line_of(*window_, RADIO_GAUGE_NAME) : nullptr) {
        snapshot.controls = controls_in_window(*window_, *radio, face_width_, face_height_, snapshot.controls);
        WindowRect box = box_of(*radio);
        snapshot.radio_box = {box.x, box.y, box.width, box.height, false};
    } else if (window_) {
        snapshot.controls.clear();
    }
    return snapshot;
}

// The rows' repeat counts move on every cycle without a new version: the
// reply is built again for them too, at most once a cycle.
const std::shared_ptr<const std::string> &LivePanel::state_json() {
    std::pair<uint64_t, uint64_t> now{version_, session_.timeline().rows().events_recorded()};
    if (!state_json_.bytes || state_json_.made_for != now)
        state_json_ = {std::make_shared<const std::string>(snapshot_json(snapshot())), now};
    return state_json_.bytes;
}

const std::shared_ptr<const std::string> &LivePanel::page_document(std::string_view page) {
    int scale = window_ ? 1 : FACE_SCALE;
    std::pair<uint64_t, uint64_t> size{points_width() * scale, points_height() * scale};
    if (!page_document_.bytes || page_document_.made_for != size) {
        page_document_ = {std::make_shared<const std::string>(
                              page_with_face_size(page, static_cast<int>(size.first), static_cast<int>(size.second))),
                          size};
    }
    return page_document_.bytes;
}

bool LivePanel::face_png(std::shared_ptr<const std::string> &png, uint64_t &face_version, std::string &error) {
    if (!usable_) {
        error = page_.panel_problem;
        return false;
    }
    if (face_png_.made_for.first != face_version_) {
        std::vector<unsigned char> rendered;
        const GaugeInstance &radio = *session_.panel().radio;
        if (window_ ? !render_window_png(*window_, radio, rendered, error)
                    : !render_gauge_png(radio, FACE_SCALE, rendered, error))
            return false;
        face_png_ = {std::make_shared<const std::string>(rendered.begin(), rendered.end()),
                     {face_version_, 0}};
    }
    png = face_png_.bytes;
    face_version = face_png_.made_for.first;
    return true;
}
