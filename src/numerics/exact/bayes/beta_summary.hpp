// The summaries of a beta distribution on the fraction nonconforming: mean,
// mode, the central interval and the highest-density interval at a level,
// and the density.
//
// Method: mean a/(a + b); mode (a - 1)/(a + b - 2) for a, b > 1, 0 for a
// density that falls from 0 (a <= 1 <= b, not both 1), 1 for one that rises
// to 1, none for the uniform and the U-shaped (a, b < 1). The central
// interval runs between the quantiles (1 - L)/2 and (1 + L)/2, the upper one
// from the upper tail (Boost.Math's ibeta_inv and ibetac_inv). The
// highest-density interval [l, u] of a density with its mode inside (0, 1)
// holds L and has f(l) = f(u): with l the quantile t and u the quantile
// t + L, ln f(l) - ln f(u) rises from -infinity to +infinity as t runs over
// (0, 1 - L), and its root is found with Boost's TOMS 748 on t. A density that
// falls from 0 has the interval [0, quantile L], one that rises [quantile 1 - L, 1].
// The uniform has no single one, the U-shaped none (its highest-density
// region is two pieces).
//
// Reference: G. E. P. Box and G. C. Tiao, Bayesian Inference in Statistical
// Analysis (1973), section 2.8 (highest posterior density intervals).
//
// Accuracy (tests/numerics/exact/bayes/beta_summary_test.cpp): the quantiles agree
// with R's qbeta within 2.4e-15 relative over 384 cases (shapes 0.5 to 10^5,
// probabilities 10^-6 to 0.975; the test holds 1e-13); the highest-density
// intervals measured hold their level within 2.3e-15, their ends' densities
// agree within 3.2e-10 relatively (the test holds 1e-9), and no interval of
// the same level in a scan of 2001 is narrower. A density so nearly
// monotone that the interval's lower end lies below 10^-300 (a = 1.0001)
// gets the interval from 0.
//
// Outside the domain (a, b not positive, a level outside (0, 1)): NaN.
#pragma once

#include <optional>

namespace varnoke::exact {

struct BetaInterval {
    double lower = 0.0;
    double upper = 0.0;
};

double beta_mean(double a, double b);
// The p with P(p' < p) = probability, 0 < probability < 1.
double beta_quantile(double a, double b, double probability);
// No mode for the uniform and the U-shaped.
std::optional<double> beta_mode(double a, double b);
BetaInterval beta_central_interval(double a, double b, double level);
// None for the uniform and the U-shaped.
std::optional<BetaInterval> beta_highest_density_interval(double a, double b, double level);

// The density at 0 <= p <= 1 (infinite at an end where it has a pole; 0 where
// it underflows).
double beta_density(double a, double b, double p);

}  // namespace varnoke::exact
