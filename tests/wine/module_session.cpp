/*
 * Loads the module into the host, gives the host its bitmap source and turns failures into failed
 * checks with the reason printed. The constructor must succeed before place() reaches the host;
 * otherwise place() gives null.
 */
#include "tests/wine/module_session.h"

#include <stdio.h>
#include <stdlib.h>

#include "tests/wine/check.h"

ModuleSession::ModuleSession() {
    std::string error;
    if (!CHECK(host.load(module_path(), error))) {
        printf("    %s\n", error.c_str());
        return;
    }
    // The session owns the reader and the host gets a bare pointer, set before a gauge can be
    // placed.
    bitmaps_ = std::make_unique<ModuleBitmaps>(host.module_handle());
    host.set_bitmap_source(bitmaps_.get());
}

GaugeInstance *ModuleSession::place(const std::string &name) {
    GaugeInstance *gauge = ready() ? host.place(name) : nullptr;
    CheckContext context("placing " + name);
    CHECK(gauge != nullptr);
    return gauge;
}

const char *module_path() {
    const char *chosen = getenv("TAVELO_MODULE");
    // A variable set to nothing counts as unset.
    return chosen && *chosen ? chosen : TAVELO_MODULE_PATH;
}
const char *resource_script_path() { return TAVELO_RESOURCE_SCRIPT; }

void ModuleSession::check_no_host_problems() const {
    if (CHECK(host.problems().empty())) return;
    for (const std::string &problem : host.problems())
        printf("    the host noticed: %s\n", problem.c_str());
}

std::string events_since(const PanelHost &host, size_t mark) {
    std::string written;
    const std::vector<KeyEvent> &events = host.key_events();
    // The mark is the event count taken before an action, so it is also the index of the first new
    // event.
    for (size_t i = mark; i < events.size(); ++i) {
        char event[32];
        snprintf(event, sizeof event, "%s%u=0x%X", written.empty() ? "" : ", ",
                 static_cast<unsigned>(events[i].id), static_cast<unsigned>(events[i].value));
        written += event;
    }
    return written;
}
