// A list of names as a message shows it: bounded, so that a file with
// thousands of sections still gives a message of one readable line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr size_t NAMES_SHOWN_IN_A_LIST = 20;

// "a, b, c", or the first NAMES_SHOWN_IN_A_LIST names then ", and N more".
std::string bounded_list(const std::vector<std::string> &names);
