// The page's Record, Mark and Stop, answered after the server's dispatch
// (request_dispatch.h) has checked the Host, the Origin and the form.
#pragma once

#include "bench/live/http_reply.h"
#include "bench/live/request_checks.h"
#include "bench/live/routes.h"

class LivePanel;

// The name Stop offers the file under.
inline constexpr const char *RECORDED_FILE_NAME = "recorded.scenario";

bool is_recording_route(Route route);

// Record: 204, or 500 when the module cannot be loaded again. Mark: 204, or
// 409 when nothing is being recorded or the recording is full. Stop: 200
// with the scenario as an attachment named recorded.scenario, or 409. A
// form with fields: 400.
HttpReply answer_recording_post(LivePanel &panel, Route route, const FormFields &fields);
