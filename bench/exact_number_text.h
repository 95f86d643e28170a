// A number as text with the fewest significant digits, six at least, that
// read back as the same double: 16383.00001 and 9000.0001 keep their
// digits where "%g" would show 16383 and 9000, and 0.1 stays 0.1.
#pragma once

#include <string>

std::string exact_number_text(double value);
