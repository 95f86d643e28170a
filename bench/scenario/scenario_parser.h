// The scenario language. One action a line:
//
//     TIME ACTION ARGUMENTS...
//
// TIME is milliseconds of scenario time, or +N for N ms after the previous
// line; times never go back. `#` starts a comment; blank lines are
// skipped; a text with spaces, or the empty text, is written in double
// quotes. The actions and their arguments are one table of verbs, which
// scenario_actions_help() lists.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "bench/scenario/scenario.h"

inline constexpr uint32_t MAX_SCENARIO_TIME_MS = 86400000;  // one day
inline constexpr int MAX_DRAG_STEPS = 1000;

// Who carries out an action: the panel session (what drives the panel),
// the runner (expectations and pictures), or neither (a wait only lets the
// cycles run).
enum class CarriedBy { session, runner, neither };
CarriedBy carried_by(const ActionRecord &what);

// One line per verb: its form and what it does, for --help.
std::string scenario_actions_help();
// Each verb's usage as --help shows it, in table order: "drag DX DY [STEPS]".
std::vector<std::string> scenario_usages();

// The host name a scenario gives a variable (AIRSPEED for 61), or null.
const char *scenario_variable_name(ID32 id);

// Reads every line. On the first line that cannot be used: false, and
// `error` is "FILE:LINE: " and what was expected there.
bool parse_scenario(std::istream &input, const std::string &file, Scenario &scenario,
                    std::string &error);
// The action as a scenario line writes it, without its time: "press 60 70",
// "drag 1 0 4". Parsed after a time, it gives back the same action. False
// for a text no scenario line can hold (a display text with a quote).
bool scenario_action_text(const Action &action, std::string &text);

bool parse_scenario_file(const std::string &path, Scenario &scenario, std::string &error);
