#include "numerics/exact/variables/mvu_estimate.hpp"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <limits>

#include "numerics/exact/domain.hpp"
#include "numerics/exact/policy.hpp"
#include "numerics/exact/variables/detail/normal.hpp"

namespace varnoke::exact {

namespace {

double root_ratio(std::int64_t n) {  // v = sqrt(n/(n - 1))
    const double nn = static_cast<double>(n);
    return std::sqrt(nn / (nn - 1.0));
}

// c = sqrt(n)/(n - 1): x = (1 - c Q)/2.
double beta_scale(std::int64_t n) {
    const double nn = static_cast<double>(n);
    return std::sqrt(nn) / (nn - 1.0);
}

double beta_shape(std::int64_t n) {  // a = n/2 - 1
    return static_cast<double>(n) / 2.0 - 1.0;
}

// The x in [0, 1/2] with I_x(a, a) = m, for 0 < m <= 1/2.
double lower_beta_point(double a, double m) {
    const auto f = [a, m](double x) { return boost::math::ibeta(a, a, x, policy()) - m; };
    std::uintmax_t iterations = 200;
    const auto bracket =
        boost::math::tools::toms748_solve(f, 0.0, 0.5, -m, 0.5 - m,
                                          boost::math::tools::eps_tolerance<double>(52), iterations, policy());
    return std::fabs(f(bracket.first)) <= std::fabs(f(bracket.second)) ? bracket.first : bracket.second;
}

}  // namespace

bool has_estimate(std::int64_t n, Sigma sigma) {
    return is_variables_sample_size(n) && (sigma == Sigma::known || n >= 3);
}

double estimated_fraction(double q, std::int64_t n, Sigma sigma) {
    if (!has_estimate(n, sigma) || std::isnan(q)) return NaN;
    if (sigma == Sigma::known) return detail::upper_tail(q * root_ratio(n));
    const double edge = estimate_support_edge(n, sigma);
    if (q >= edge) return 0.0;
    if (q <= -edge) return 1.0;
    const double x = 0.5 * (1.0 - q * beta_scale(n));
    const double a = beta_shape(n);
    // Either tail from its own side, so that both keep their digits.
    if (x <= 0.5) return boost::math::ibeta(a, a, x, policy());
    return boost::math::ibetac(a, a, 1.0 - x, policy());
}

double maximum_fraction(const VariablesPlan& plan) {
    if (!is_variables_plan(plan)) return NaN;
    return estimated_fraction(plan.k, plan.n, plan.sigma);
}

double estimate_support_edge(std::int64_t n, Sigma sigma) {
    if (!has_estimate(n, sigma)) return NaN;
    if (sigma == Sigma::known) return detail::INFINITE;
    return 1.0 / beta_scale(n);
}

double index_of_estimate(double m, std::int64_t n, Sigma sigma) {
    if (!has_estimate(n, sigma) || !is_fraction(m)) return NaN;
    if (sigma == Sigma::known) return detail::upper_quantile(m) / root_ratio(n);
    const double edge = estimate_support_edge(n, sigma);
    if (m == 0.0) return edge;
    if (m == 1.0) return -edge;
    const double a = beta_shape(n);
    const double c = beta_scale(n);
    // I_x(a, a) is symmetric about 1/2: an estimate above 1/2 is the mirror
    // of one below.
    if (m > 0.5) return -(1.0 - 2.0 * lower_beta_point(a, 1.0 - m)) / c;
    return (1.0 - 2.0 * lower_beta_point(a, m)) / c;
}

double estimate_slope(double q, std::int64_t n, Sigma sigma) {
    if (!has_estimate(n, sigma) || std::isnan(q)) return NaN;
    if (sigma == Sigma::known) {
        const double v = root_ratio(n);
        return v * detail::normal_density(q * v);
    }
    const double edge = estimate_support_edge(n, sigma);
    if (std::fabs(q) >= edge) return 0.0;
    const double c = beta_scale(n);
    const double x = 0.5 * (1.0 - q * c);
    const double a = beta_shape(n);
    return 0.5 * c * boost::math::ibeta_derivative(a, a, x, policy());
}

}  // namespace varnoke::exact
