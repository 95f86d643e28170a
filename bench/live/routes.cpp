/*
 * Looks a path up among the page files, then in the table, and compares the method only
 * afterwards; that order separates an unknown path (404) from a known one asked with the wrong
 * method (405). On a 405 the route or file is already filled in, so a caller must read status
 * before using either.
 */
#include "bench/live/routes.h"

namespace {

struct RouteRow {
    const char *method;
    const char *path;
    Route route;
};

const RouteRow ROUTES[] = {
    // method  path          route
    {"GET",    "/face.png",  Route::face_png},
    {"GET",    "/state",     Route::state},
    {"GET",    "/events",    Route::events},
    {"POST",   "/mouse",     Route::mouse},
    {"POST",   "/variable",  Route::variable},
    {"POST",   "/reload",    Route::reload},
    {"POST",   "/ramp",      Route::ramp},
    {"POST",   "/recording/start", Route::record},
    {"POST",   "/recording/mark",  Route::mark},
    {"POST",   "/recording/stop",  Route::stop_recording},
};

}  // namespace

RouteMatch find_route(const std::string &method, const std::string &path) {
    // HEAD /state passes as GET, while HEAD /mouse gets 405 with "use POST for /mouse".
    const std::string wanted = method == "HEAD" ? "GET" : method;
    RouteMatch match;
    std::string allow;
    if (const PageFile *file = find_page_file(path)) {
        match.file = file;
        allow = "GET";
    }
    for (const RouteRow &row : ROUTES) {
        if (path != row.path) continue;
        match.route = row.route;
        allow = row.method;
    }
    if (allow.empty()) {
        match.status = 404;
        match.reason = "no such page";
    } else if (wanted != allow) {
        match.status = 405;
        match.reason = "use " + allow + " for " + path;
        match.allow = allow;
    }
    return match;
}
