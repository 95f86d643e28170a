// The page's Record, Mark and Stop, answered whatever carries them: the
// server has checked the Host, the Origin and the form before, and sends
// the answer as it is.
#pragma once

#include <string>

#include "bench/live/request_checks.h"
#include "bench/live/routes.h"

class LivePanel;

// The name Stop offers the file under.
inline constexpr const char *RECORDED_FILE_NAME = "recorded.scenario";

struct PostAnswer {
    int status = 204;
    std::string body;          // empty for 204
    std::string content_type;  // with the body
    std::string disposition;   // Content-Disposition, or empty
};

bool is_recording_route(Route route);

// Record: 204, or 500 when the module cannot be loaded again. Mark: 204, or
// 409 when nothing is being recorded. Stop: 200 with the scenario as an
// attachment named recorded.scenario, or 409. A form with fields: 400.
PostAnswer answer_recording_post(LivePanel &panel, Route route, const FormFields &fields);
