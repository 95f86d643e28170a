#include "bench/live/recording_posts.h"

#include "bench/live/live_panel.h"

namespace {

PostAnswer text_answer(int status, const std::string &text) {
    PostAnswer answer;
    answer.status = status;
    answer.body = text + "\n";
    answer.content_type = "text/plain; charset=utf-8";
    return answer;
}

}  // namespace

bool is_recording_route(Route route) {
    return route == Route::record || route == Route::mark || route == Route::stop_recording;
}

PostAnswer answer_recording_post(LivePanel &panel, Route route, const FormFields &fields) {
    std::string reason;
    if (!check_no_fields(fields, reason)) return text_answer(400, reason);
    switch (route) {
    case Route::record:
        if (!panel.start_recording(reason)) return text_answer(500, reason);
        return PostAnswer();
    case Route::mark:
        if (!panel.mark(reason)) return text_answer(409, reason);
        return PostAnswer();
    default: {
        PostAnswer answer;
        if (!panel.stop_recording(answer.body)) return text_answer(409, NOT_RECORDING);
        answer.status = 200;
        answer.content_type = "text/plain; charset=utf-8";
        answer.disposition = std::string("attachment; filename=\"") + RECORDED_FILE_NAME + "\"";
        return answer;
    }
    }
}
