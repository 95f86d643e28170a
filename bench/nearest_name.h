// The name a mistyped word most likely meant, for "did you mean" hints.
#pragma once

#include <string>
#include <vector>

// Edits (a letter inserted, removed, changed, or two neighbours swapped)
// that turn `from` into `to`.
int edit_distance(const std::string &from, const std::string &to);

// The candidate fewest edits away from `word`, when it is close enough to
// be a slip of the fingers: at most two edits, and fewer than half the
// candidate's letters. Empty when none is; the first of equals wins.
std::string nearest_name(const std::string &word, const std::vector<std::string> &candidates);
