/*
 * Turns the recording routes into calls on the panel and the panel's results into HTTP replies. A
 * form with fields is refused before the panel is touched, and a false result from the panel
 * becomes an error status.
 */
#include "bench/live/recording_posts.h"

#include "bench/live/live_panel.h"

bool is_recording_route(Route route) {
    return route == Route::record || route == Route::mark || route == Route::stop_recording;
}

HttpReply answer_recording_post(LivePanel &panel, Route route, const FormFields &fields) {
    std::string reason;
    if (!check_no_fields(fields, reason)) return refusal(400, reason);
    HttpReply reply;
    switch (route) {
    case Route::record:
        if (!panel.start_recording(reason)) return refusal(500, reason);
        reply.status = 204;
        return reply;
    case Route::mark:
        if (!panel.mark(reason)) return refusal(409, reason);
        reply.status = 204;
        return reply;
    // Stop is the default case, so the caller must test is_recording_route first: any other route
    // passed in here would stop the recording.
    default:
        if (!panel.stop_recording(reply.body)) return refusal(409, NOT_RECORDING);
        reply.content_type = "text/plain; charset=utf-8";
        reply.headers.emplace_back("Content-Disposition",
                                   std::string("attachment; filename=\"") + RECORDED_FILE_NAME + "\"");
        return reply;
    }
}
