#include "printed_value.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace varnoke::accuracy {

namespace {

// The exact value printed to three decimals: the standard library rounds the
// binary value exactly (to nearest), so this is the correctly rounded text.
std::string printed_exact(long double percent) {
    char text[64];
    std::snprintf(text, sizeof text, "%7.3Lf", percent);
    return text;
}

// The value of a printed text in units of 0.001.
long long thousandths(const std::string& text) {
    return std::llround(std::strtod(text.c_str(), nullptr) * 1000.0);
}

}  // namespace

std::string printed(double percent) {
    char text[64];
    std::snprintf(text, sizeof text, PRINTED_FORMAT, percent);
    return text;
}

PrintedComparison compare_printed(double computed_percent, long double exact_percent) {
    const std::string shown = printed(computed_percent);
    const std::string below = printed_exact(exact_percent - BOUNDARY_MARGIN);
    const std::string above = printed_exact(exact_percent + BOUNDARY_MARGIN);
    const bool near_boundary = below != above;
    const bool differs = shown != below && shown != above;
    const std::string& nearest = printed_exact(exact_percent) == above ? above : below;
    return {differs, near_boundary, differs ? thousandths(shown) - thousandths(nearest) : 0};
}

}  // namespace varnoke::accuracy
