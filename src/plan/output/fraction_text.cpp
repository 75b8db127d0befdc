#include "plan/output/fraction_text.hpp"

#include <cmath>
#include <cstdio>

namespace varnoke::plan {

std::string fraction_text(double f) {
    char text[48];
    const double k = std::round(1.0 / f);
    if (f > 0.0 && f < 1.0 && k <= 1e9 && std::fabs(1.0 / f - k) <= 1e-9 * k) {
        std::snprintf(text, sizeof text, "1/%.0f", k);
    } else {
        std::snprintf(text, sizeof text, "%.10g", f);
    }
    return text;
}

}  // namespace varnoke::plan
