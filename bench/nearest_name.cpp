/*
 * Fills a table of edit counts between a word and each candidate, and keeps the closest candidate
 * that passes the limits.
 */
#include "bench/nearest_name.h"

#include <algorithm>

namespace {

const int MOST_EDITS = 2;

}  // namespace

int edit_distance(const std::string &from, const std::string &to) {
    const size_t rows = from.size() + 1, columns = to.size() + 1;
    std::vector<int> d(rows * columns);
    auto at = [&](size_t i, size_t j) -> int & { return d[i * columns + j]; };
    // Reaching an empty prefix takes one removal per letter, and starting from one takes one
    // insertion per letter.
    for (size_t i = 0; i < rows; ++i) at(i, 0) = static_cast<int>(i);
    for (size_t j = 0; j < columns; ++j) at(0, j) = static_cast<int>(j);
    for (size_t i = 1; i < rows; ++i)
        for (size_t j = 1; j < columns; ++j) {
            int changed = from[i - 1] == to[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + changed});
            // A swap of neighbours counts once: "ab" to "ba" would cost 2 by changes, but here it
            // is at(0, 0) + 1 = 1.
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    return at(rows - 1, columns - 1);
}

std::string nearest_name(const std::string &word, const std::vector<std::string> &candidates) {
    std::string nearest;
    int fewest = MOST_EDITS + 1;
    for (const std::string &candidate : candidates) {
        int edits = edit_distance(word, candidate);
        // A four-letter candidate allows one edit (2 * 2 is not below 4), a five-letter one allows
        // two. The strict `<` keeps the first of equals.
        if (edits < fewest && edits * 2 < static_cast<int>(candidate.size())) {
            fewest = edits;
            nearest = candidate;
        }
    }
    return nearest;
}
