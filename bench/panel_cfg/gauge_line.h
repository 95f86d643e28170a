// One gauge line of a window: `gaugeNN=MODULE!GAUGE, x, y[, w[, h[, PARAMETERS]]]`,
// x, y, w and h whole numbers in the window's coordinates, PARAMETERS the
// gauge's parameter string, kept whole with its commas.
#pragma once

#include <string>
#include <vector>

inline constexpr int SIZE_NOT_GIVEN = -1;

struct GaugeLine {
    std::string key;  // as the file has it, lower case: "gauge08"
    int number = 0;   // 8
    std::string module;  // "TaveloGau"
    std::string gauge;   // "Com_AR3201"
    int x = 0;
    int y = 0;
    int width = SIZE_NOT_GIVEN;
    int height = SIZE_NOT_GIVEN;
    std::string parameters;
    bool placed = true;   // whether the simulator would load it
    std::string why_not;  // when not placed
};

// The gauge number in a key "gauge" + digits; false for any other key.
bool gauge_key_number(const std::string &key, int &number);

// Reads the value of a gauge line into `gauge` (module, gauge, x, y, w, h,
// parameters). False with what was expected and found: no `!` between the
// module and the gauge, fewer than two numbers, a field that is not a
// whole number, or a width or height below 0 (a size of 0 places an
// invisible gauge with no area).
bool parse_gauge_value(const std::string &value, GaugeLine &gauge, std::string &error);

// Reads "N, N, ..." fields as whole numbers, `count` of them at least and
// `most` at most. False with what was found.
bool parse_whole_numbers(const std::string &text, size_t count, size_t most,
                         std::vector<int> &numbers);
