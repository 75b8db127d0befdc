// The count of nonconforming units (or nonconformities) found in one sample:
// binomial, Poisson or hypergeometric, with the four quantities the operating
// characteristic needs.
//
// Synopsis
//   StageCount::binomial(n, p), ::poisson(mean), ::hypergeometric(N, D, n)
//   pdf(k), cdf(k), ccdf(k), partial_mean(k) = E[X ; X <= k], mean(), least(), most()
//
// Method
//   Binomial and Poisson are Boost.Math's distributions under `policy`
//   (policy.hpp), with the binomial P(X = 0) as exp(n log1p(-p)) rather than
//   Boost's pow(1 - p, n), which loses up to n / 2 ulps. The hypergeometric
//   probabilities are Boost's binomial probabilities combined as in Loader's
//   saddle-point method, and its tails summed from the side of the mode
//   (stage_count.cpp says why); the degenerate cases Boost refuses (a
//   Poisson mean of 0, counts outside the support) are added, and the
//   partial mean comes from the size-biased identity
//   E[X ; X <= k] = E[X] P(X' <= k - 1).
//
// Reference
//   C. Loader, Fast and Accurate Computation of Binomial Probabilities
//   (2000), as R's nmath dbinom uses it; Boost.Math's binomial and Poisson.
//
// Accuracy
//   Binomial and Poisson: that of Boost.Math with long double promotion, a
//   few ulps relative for cdf and ccdf, each computed from its own side, so
//   that a probability near 1 keeps its small complement. Hypergeometric:
//   within 1e-13 relative of Boost's own pdf and tails, and of exact
//   rational products at the ends of the support of lots of millions.
//   Measured by: ctest --preset default -R 'StageCount|LotCount'
//   (tests/numerics/exact/attributes/stage_count_test.cpp, reference values
//   from tests/numerics/exact/data/exact_hypergeometric.py).
//
// Outside the domain
//   Arguments outside the ones stated (p outside [0, 1], a negative mean,
//   D or n outside 0 ... N, N above MAX_LOT) give NaN probabilities.
#pragma once

#include <cstdint>

namespace varnoke::exact {

class StageCount {
public:
    // Binomial(n, p): n >= 0, 0 <= p <= 1.
    static StageCount binomial(std::int64_t n, double p);
    // Poisson(mean): mean >= 0.
    static StageCount poisson(double mean);
    // The count among n units drawn without replacement from a lot of `lot`
    // units holding `defectives` nonconforming ones: 0 <= defectives <= lot,
    // 0 <= n <= lot, lot <= MAX_LOT (domain.hpp).
    static StageCount hypergeometric(std::int64_t lot, std::int64_t defectives, std::int64_t n);

    double pdf(std::int64_t k) const;   // P(X = k)
    double cdf(std::int64_t k) const;   // P(X <= k)
    double ccdf(std::int64_t k) const;  // P(X > k)
    // E[X ; X <= k] = sum over j <= k of j P(X = j), through the size-biased
    // identity E[X ; X <= k] = E[X] P(X' <= k - 1), X' the count of the same
    // kind with one unit (binomial: n - 1; lot: N - 1, D - 1, n - 1) or,
    // for Poisson, the same mean.
    double partial_mean(std::int64_t k) const;

    double mean() const;
    // The smallest and largest counts of positive probability.
    std::int64_t least() const { return least_; }
    std::int64_t most() const { return most_; }  // INT64_MAX for Poisson

private:
    bool below_mode(std::int64_t k) const;  // hypergeometric: sum the lower tail

    enum class Kind { binomial, poisson, hypergeometric };
    Kind kind_ = Kind::binomial;
    std::int64_t n_ = 0;
    double p_ = 0.0;  // binomial p, or Poisson mean
    std::int64_t lot_ = 0;
    std::int64_t defectives_ = 0;
    std::int64_t least_ = 0;
    std::int64_t most_ = 0;
};

}  // namespace varnoke::exact
