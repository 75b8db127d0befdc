#include "plan/deviance_term.hpp"

#include <cmath>

namespace varnoke::plan {

namespace {

constexpr double SERIES_BAND = 0.1;  // relative distance of x from m below which the series is used

}  // namespace

double deviance_term(double x, double m) {
    if (std::fabs(x - m) < SERIES_BAND * (x + m)) {
        double v = (x - m) / (x + m);
        double sum = (x - m) * v;
        double power = 2.0 * x * v;
        v = v * v;
        // |v| < 0.1, so the terms fall by a factor of at least 100 each: the
        // loop ends within a dozen steps, when a term no longer changes the sum.
        for (int j = 1;; ++j) {
            power *= v;
            const double next = sum + power / (2.0 * j + 1.0);
            if (next == sum) return next;
            sum = next;
        }
    }
    return x * std::log(x / m) + m - x;
}

}  // namespace varnoke::plan
