// The profile folder a case runs in. Wine gives every process the prefix
// user's %userprofile%; where TAVELO_CASE_PROFILE names a folder instead,
// this program and the module in it use that one, so that cases with a
// folder each may run at the same time. A process the case starts inherits
// the choice with the environment.
#pragma once

// Sets USERPROFILE to the folder TAVELO_CASE_PROFILE names, making the
// folder if it is missing (its parent must exist). Does nothing where the
// variable is unset; false when the folder cannot be made or used.
bool use_case_profile();
