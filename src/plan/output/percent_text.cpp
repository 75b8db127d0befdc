#include "plan/output/percent_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace varnoke::plan {

namespace {

constexpr int LEAST_DECIMALS = PERCENT_LEAST_DECIMALS;
constexpr int SIGNIFICANT = PERCENT_SIGNIFICANT_DIGITS;
constexpr int MOST_DECIMALS = PERCENT_MOST_DECIMALS;
constexpr double ROUND_VALUE = PERCENT_ROUND_VALUE;

}  // namespace

int percent_decimals(double percent) {
    if (percent == 0.0 || !std::isfinite(percent)) return LEAST_DECIMALS;
    // The exponent after rounding to four digits, so that 0.00099996
    // becomes 0.001000 and not 0.0010000.
    char probe[64];
    std::snprintf(probe, sizeof probe, "%.*e", SIGNIFICANT - 1, percent);
    const int rounded_exponent = std::atoi(std::strchr(probe, 'e') + 1);
    int decimals = std::clamp(SIGNIFICANT - 1 - rounded_exponent, LEAST_DECIMALS, MOST_DECIMALS);
    // A round value (a grid point, D / N) leaves out the zeros that end its
    // four digits, down to three decimals: 0.500, not 0.5000.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, percent);
    const double shown = std::strtod(text, nullptr);
    if (std::fabs(shown - percent) <= ROUND_VALUE * std::fabs(percent)) {
        for (std::size_t end = std::strlen(text); decimals > LEAST_DECIMALS && text[end - 1] == '0'; --end)
            --decimals;
    }
    return decimals;
}

std::string percent_text(double percent, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, percent);
    return text;
}

std::string percent_text(double percent) {
    return percent_text(percent, percent_decimals(percent));
}

}  // namespace varnoke::plan
