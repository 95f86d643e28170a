// The substitute panel host: plays the simulator for a gauge module. It loads
// the module, gives it the PANELS service table, places gauges by name, runs
// their lifecycle routines and services, walks their element chains and calls
// each value callback, delivers mouse events to their areas, records every
// key event and serves the variables, with a COM radio that the COM key
// events act on and a spoiler handle that KEY_SPOILERS_SET moves.
//
// Its PANELS table is the simulator's, 86 words: the services a gauge module
// may call (the element-list operations but element_list_erase,
// trigger_key_event and lookup_var) reach this host, every other slot is a
// trap that ends the process naming the slot (panels_traps.h).
//
// One host is active at a time: the service table's functions reach it
// through a process-wide pointer, as they take no context.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/gauges.h"
#include "substitute_host/bitmap.h"
#include "substitute_host/com_radio_model.h"
#include "substitute_host/module_loader.h"
#include "substitute_host/spoiler_handle_model.h"

struct KeyEvent {
    ID32 id;
    UINT32 value;
    bool operator==(const KeyEvent &other) const { return id == other.id && value == other.value; }
};

// What the host holds for one element of a placed gauge, refreshed by each
// update: the callback's value, and for a string element its text.
struct ElementState {
    ELEMENT_HEADER *element = nullptr;
    int depth = 0;           // 0 for a root element
    double value = 0.0;      // needle degrees, icon index, slider y offset
    double value_x = 0.0;    // slider x offset
    std::string text;        // string elements
    size_t text_capacity = 0;  // string elements: max_string_length + 1 bytes
    std::vector<char> buffer;  // the text's bytes, then guard bytes
    std::vector<Bitmap> bitmaps;  // loaded at install
};

// A mouse area with its box on the gauge (parents' offsets applied).
struct MouseArea {
    const MOUSERECT *rect = nullptr;
    GAUGEHDR *gauge_header = nullptr;  // the gauge the area belongs to
    int index = 0;  // position in the gauge's MOUSERECT list
    PIXBOX box{};
    bool holds(int x, int y) const {
        return x >= box.x && x < box.x + box.size_x && y >= box.y && y < box.y + box.size_y;
    }
};

struct GaugeInstance {
    GAUGEHDR *header = nullptr;
    std::vector<ElementState> elements;  // chain order, parents first
    const MouseArea *captured = nullptr;  // the area a press went to
    void *resource_handle = nullptr;  // as element_list_install received it
    std::vector<MouseArea> areas;
    // Where the gauge sits on the panel window, in the window's
    // coordinates; a size of 0 until it is placed in a window.
    PIXBOX window_box{};

    const ElementState *first_of_kind(UINT32 kind) const;
    // The text of the first string element; empty when there is none.
    std::string display_text() const;
};

class PanelHost {
public:
    PanelHost();
    ~PanelHost();
    PanelHost(const PanelHost &) = delete;
    PanelHost &operator=(const PanelHost &) = delete;

    // Loads the module and stores the service table in its ImportTable.
    bool load(const std::string &module_path, std::string &error);
    void unload();
    bool loaded() const { return module_.handle != nullptr; }
    const GAUGESLINKAGE &linkage() const { return *module_.linkage; }
    const GAUGESIMPORT &import_table() const { return *module_.import_table; }
    void *module_handle() const { return module_.handle; }

    // Where install finds bitmaps; without one, no bitmaps are loaded.
    void set_bitmap_source(BitmapSource *source) { bitmaps_ = source; }

    // The gauge header of that name in the linkage table, or null.
    GAUGEHDR *find_gauge(const std::string &name) const;

    // Creates an instance of the named gauge and sets it up; null when the
    // module has no gauge of that name.
    GaugeInstance *place(const std::string &name);
    // Runs the set-up sequence again: query (service 0), install, initialize.
    void set_up(GaugeInstance &gauge);
    void service(GaugeInstance &gauge, SINT32 service_id);
    // One update cycle: element values, then service 7. A whole cycle of
    // the panel updates every placed gauge in panel order, the order
    // placed (gauges() is that order).
    void cycle(GaugeInstance &gauge);
    void draw(GaugeInstance &gauge);
    void kill(GaugeInstance &gauge);
    // Kills every placed gauge and forgets it; the module stays loaded.
    void remove_gauges();
    // Kills the gauge and takes it off the panel.
    void remove(GaugeInstance &gauge);
    const std::vector<std::unique_ptr<GaugeInstance>> &gauges() const { return gauges_; }

    // What a needle element's callback returns now, between update cycles,
    // without keeping it: the element's kept value for any other element.
    double read_needle(const ElementState &state) const;

    // Mouse events at a point on the gauge, as the simulator delivers them:
    // a press takes the innermost area at the point, and its drags and its
    // release go to that area wherever the pointer is. The handler's screen
    // point is `screen`, or the point itself (a gauge not in a window).
    void mouse_press(GaugeInstance &gauge, int x, int y);
    void mouse_drag(GaugeInstance &gauge, int x, int y);
    void mouse_release(GaugeInstance &gauge, int x, int y);
    void mouse_press(GaugeInstance &gauge, int x, int y, PIXPOINT screen);
    void mouse_drag(GaugeInstance &gauge, int x, int y, PIXPOINT screen);
    void mouse_release(GaugeInstance &gauge, int x, int y, PIXPOINT screen);
    // The innermost child area holding the point, or null.
    const MouseArea *area_at(const GaugeInstance &gauge, int x, int y) const;
    // Calls an area's handler with any flags, bypassing its subscription.
    BOOL deliver(const MouseArea &area, int x, int y, FLAGS32 flags);

    // The gauge placed on the panel window at box.x, box.y, box.size_x by
    // box.size_y in the window's coordinates (window_placement.cpp).
    void place_in_window(GaugeInstance &gauge, PIXBOX box);
    // The gauge's own pixels: the size of its first bitmap, or its
    // header's default size when it has none.
    PIXPOINT face_size(const GaugeInstance &gauge) const;
    // The one mapping of a window point to a point on the gauge's own
    // face, for every mouse event that comes at a window point:
    // face = floor((window - box origin) * face size / box size), each axis.
    // Which gauge a window point reaches is the caller's (the live page's
    // window keeps the panel.cfg's boxes).
    PIXPOINT window_to_face(const GaugeInstance &gauge, int window_x, int window_y) const;

    // Key events the module sent, oldest first.
    const std::vector<KeyEvent> &key_events() const { return key_events_; }
    void clear_key_events() { key_events_.clear(); }
    std::function<void(const KeyEvent &)> on_key_event;

    // The value lookup_var gives a numeric variable (not COM_FREQUENCY,
    // which the COM radio holds). Setting SPOILERS_HANDLE_POS holds the
    // spoiler handle there (spoiler_handle_model.h).
    void set_variable(ID32 id, double value);
    double variable(ID32 id) const;
    ComRadioModel &com_radio() { return com_radio_; }
    SpoilerHandleModel &spoiler_handle() { return spoiler_handle_; }

    // Things a correct module never causes, e.g. an element list passed by
    // another gauge's routine, a variable this host does not serve, or a
    // bitmap that cannot be loaded.
    const std::vector<std::string> &problems() const { return problems_; }

    // Entry points of the service table.
    void trigger_key_event(ID32 event_id, UINT32 value);
    void lookup_var(MODULE_VAR *var);
    void element_list_operation(const char *operation, ELEMENT_HEADER *root,
                                void *resource_handle);

private:
    void build_areas(GaugeInstance &gauge);
    void install_elements(GaugeInstance &gauge, ELEMENT_HEADER *root);
    void update_elements(GaugeInstance &gauge);
    void update_element(ElementState &state);
    void update_string(ElementState &state);
    void load_bitmaps(ElementState &state);
    BOOL deliver(const MouseArea &area, int x, int y, FLAGS32 flags, PIXPOINT screen);
    void send_mouse(GaugeInstance &gauge, int x, int y, FLAGS32 flag, PIXPOINT screen);

    LoadedModule module_;
    PANELS panels_{};
    BitmapSource *bitmaps_ = nullptr;
    std::vector<std::unique_ptr<GaugeInstance>> gauges_;
    GaugeInstance *current_ = nullptr;  // the gauge whose routine is running
    std::vector<KeyEvent> key_events_;
    std::map<ID32, double> variables_;
    ComRadioModel com_radio_;
    SpoilerHandleModel spoiler_handle_;
    std::vector<std::string> problems_;
};
