// The live server's routes: which method and exact path reach which
// handler. Anything else is refused here, before a handler runs.
#pragma once

#include <string>

#include "bench/live/page_files.h"

enum class Route {
    page_file,  // one of the embedded page files
    face_png,   // the radio face as the bench renders it
    state,      // the panel as JSON
    events,     // server-sent events: the version, each time it grows
    mouse,      // a press, drag or release on the face
    variable,   // a host variable the slat gauge reads
    reload,     // places the radio again
    ramp,       // the airspeed's climb or descent, knots per second
    record,     // starts a recording of the page's actions
    mark,       // adds expectations to the recording
    stop_recording,  // ends it and gives the file
};

struct RouteMatch {
    Route route = Route::page_file;
    const PageFile *file = nullptr;  // for Route::page_file
    int status = 200;    // 404 or 405 when nothing matches
    std::string reason;  // why, when nothing matches
    std::string allow;   // for 405: the method the path takes
};

// HEAD counts as GET.
RouteMatch find_route(const std::string &method, const std::string &path);
