// The tests' oracle for sigma unknown: the mean of a function of the sample
// standard deviation over its distribution, by direct numerical
// integration. s = sigma sqrt(W/nu), W chi-square with nu degrees of
// freedom; with sigma = 1 its density is proportional to
// s^(nu - 1) exp(-nu s^2/2), which is integrated here in pieces by a
// composite Gauss-Kronrod rule (Boost's) and the result divided by the
// integral of the density, so that no normalising constant (and no
// noncentral t) enters.
#pragma once

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <vector>

namespace varnoke::exact::testing {

// The density of s up to its constant, 1 at s = 1.
inline double spread_density(double s, double nu) {
    if (!(s > 0.0)) return 0.0;
    return std::exp((nu - 1.0) * std::log(s) - 0.5 * nu * (s - 1.0) * (s + 1.0));
}

// E[g(s)], with `cuts` where g changes fast (for example where a normal
// cdf in g changes sign).
template <class G>
double spread_expectation(double nu, G g, std::vector<double> cuts = {}) {
    const boost::math::chi_squared_distribution<double> chi(nu);
    const double low = std::sqrt(boost::math::quantile(chi, 1e-22) / nu);
    const double high = std::sqrt(boost::math::quantile(boost::math::complement(chi, 1e-22)) / nu);
    const double spread = 1.0 / std::sqrt(2.0 * nu);
    for (const double j : {-12.0, -6.0, -3.0, -1.0, 0.0, 1.0, 3.0, 6.0, 12.0})
        cuts.push_back(1.0 + j * spread);
    cuts.push_back(low);
    cuts.push_back(high);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::remove_if(cuts.begin(), cuts.end(), [&](double c) { return c < low || c > high; }),
               cuts.end());
    // Each piece in four panels of the 61-point Gauss-Kronrod rule, with no
    // adaptive refinement: the integrands are smooth within the pieces.
    double weighted = 0.0;
    double mass = 0.0;
    using Rule = boost::math::quadrature::gauss_kronrod<double, 61>;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        if (!(cuts[i + 1] > cuts[i])) continue;
        const double width = (cuts[i + 1] - cuts[i]) / 4.0;
        for (int panel = 0; panel < 4; ++panel) {
            const double a = cuts[i] + panel * width;
            const double b = panel == 3 ? cuts[i + 1] : a + width;
            weighted += Rule::integrate([&](double s) { return spread_density(s, nu) * g(s); }, a, b, 0);
            mass += Rule::integrate([&](double s) { return spread_density(s, nu); }, a, b, 0);
        }
    }
    return weighted / mass;
}

// P(Z < x) and P(Z > x) by the C library's erfc.
inline double phi(double x) {
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}
inline double phi_upper(double x) {
    return 0.5 * std::erfc(x / std::sqrt(2.0));
}

}  // namespace varnoke::exact::testing
