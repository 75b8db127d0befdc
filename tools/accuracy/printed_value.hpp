// A level as the program prints it ("%7.3lf") against the correctly rounded
// exact value.
#pragma once

#include <string>

namespace varnoke::accuracy {

// The width and decimals of a printed level.
inline constexpr const char* PRINTED_FORMAT = "%7.3lf";
// Half a unit in the last printed decimal, in percentage points: an error
// below it can still change the printed value only near a rounding boundary.
inline constexpr double HALF_LAST_DECIMAL = 0.0005;

// The oracle's own error is far smaller than this; an exact value this close
// to a rounding boundary (in points) counts as rounding either way.
inline constexpr long double BOUNDARY_MARGIN = 1e-12L;

std::string printed(double percent);

struct PrintedComparison {
    bool differs;         // the printed value is not the rounded exact value
    bool near_boundary;   // the exact value lies within BOUNDARY_MARGIN of a boundary
    long long units_off;  // printed minus rounded exact, in units of 0.001 points
};

PrintedComparison compare_printed(double computed_percent, long double exact_percent);

}  // namespace varnoke::accuracy
