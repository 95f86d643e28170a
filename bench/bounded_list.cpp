/*
 * Joins the names with commas up to the limit and counts the rest: 23 names end in ", and 3 more".
 */
#include "bench/bounded_list.h"

std::string bounded_list(const std::vector<std::string> &names) {
    std::string text;
    for (size_t i = 0; i < names.size() && i < NAMES_SHOWN_IN_A_LIST; ++i)
        text += (i ? ", " : "") + names[i];
    if (names.size() > NAMES_SHOWN_IN_A_LIST)
        text += ", and " + std::to_string(names.size() - NAMES_SHOWN_IN_A_LIST) + " more";
    return text;
}
