#include "numerics/exact/attributes/stage_count.hpp"

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numerics/exact/policy.hpp"

namespace varnoke::exact {
namespace {

using binomial_dist = boost::math::binomial_distribution<double, policy>;
using poisson_dist = boost::math::poisson_distribution<double, policy>;

// P(X = k) for X binomial(n, p). Boost's pdf gives P(X = 0) as
// pow(1 - p, n), whose 1 - p, rounded, loses up to n / 2 ulps (1e-11
// relative for n = 240,301 at p = 1.25e-6, where the fuzz target of the plan
// notation found a lot's probabilities summing to 1 + 1e-11); here it is
// exp(n log1p(-p)) in long double, exact to the double.
double binomial_pdf(std::int64_t k, std::int64_t n, double p) {
    if (k == 0 && n > 0 && p > 0.0 && p < 1.0) {
        using real = long double;
        return static_cast<double>(std::exp(static_cast<real>(n) * std::log1p(-static_cast<real>(p))));
    }
    return boost::math::pdf(binomial_dist(static_cast<double>(n), p), static_cast<double>(k));
}

// P(X = x) for x inside the support, least < most, 0 < n < N. Boost's own
// hypergeometric pdf factorises the binomial coefficients into primes for
// lots of 171 to 104729 units, which takes milliseconds per value at 10^5
// (bench/); this is the product of binomial probabilities of Loader's
// method (also R's dhyper): with p = n / N,
//   P(X = x) = b(x; D, p) b(n - x; N - D, p) / b(n; N, p),
// each b Boost's binomial pdf, accurate to a few ulps. Tested against Boost's
// hypergeometric pdf and cdf in tests/numerics/exact/attributes/stage_count_test.cpp.
double lot_pdf(std::int64_t x, std::int64_t lot, std::int64_t defectives, std::int64_t n) {
    const double p = static_cast<double>(n) / static_cast<double>(lot);
    return binomial_pdf(x, defectives, p) * binomial_pdf(n - x, lot - defectives, p) /
           binomial_pdf(n, lot, p);
}

// The tail sum of Boost's hypergeometric cdf with lot_pdf for its first term:
// from x towards the nearer end of the support, stopping when a term no
// longer changes the sum. `lower`: P(X <= x), else P(X > x).
double lot_tail(std::int64_t x, bool lower, std::int64_t lot, std::int64_t d, std::int64_t n,
                std::int64_t least, std::int64_t most) {
    using real = long double;
    real sum = 0.0L;
    if (lower) {
        real term = lot_pdf(x, lot, d, n);
        sum = term;
        for (std::int64_t j = x; j > least && term > sum * std::numeric_limits<real>::epsilon(); --j) {
            // P(j - 1) / P(j) = j (N - D - n + j) / ((n - j + 1) (D - j + 1))
            term = term * real(j) * real(lot - d - n + j) / (real(n - j + 1) * real(d - j + 1));
            sum += term;
        }
    } else {
        real term = lot_pdf(x + 1, lot, d, n);
        sum = term;
        for (std::int64_t j = x + 1; j < most && term > sum * std::numeric_limits<real>::epsilon(); ++j) {
            // P(j + 1) / P(j) = (n - j) (D - j) / ((j + 1) (N - D - n + j + 1))
            term = term * real(n - j) * real(d - j) / (real(j + 1) * real(lot - d - n + j + 1));
            sum += term;
        }
    }
    return static_cast<double>(std::min(sum, 1.0L));
}

}  // namespace

StageCount StageCount::binomial(std::int64_t n, double p) {
    StageCount c;
    c.kind_ = Kind::binomial;
    c.n_ = n;
    c.p_ = p;
    c.least_ = p == 1.0 ? n : 0;
    c.most_ = p == 0.0 ? 0 : n;
    return c;
}

StageCount StageCount::poisson(double mean) {
    StageCount c;
    c.kind_ = Kind::poisson;
    c.p_ = mean;
    c.least_ = 0;
    c.most_ = mean == 0.0 ? 0 : std::numeric_limits<std::int64_t>::max();
    return c;
}

StageCount StageCount::hypergeometric(std::int64_t lot, std::int64_t defectives, std::int64_t n) {
    StageCount c;
    c.kind_ = Kind::hypergeometric;
    c.n_ = n;
    c.lot_ = lot;
    c.defectives_ = defectives;
    c.least_ = std::max<std::int64_t>(0, n + defectives - lot);
    c.most_ = std::min(n, defectives);
    return c;
}

double StageCount::pdf(std::int64_t k) const {
    if (k < least_ || k > most_) return 0.0;
    if (least_ == most_) return 1.0;
    switch (kind_) {
        case Kind::binomial:
            return binomial_pdf(k, n_, p_);
        case Kind::poisson:
            return boost::math::pdf(poisson_dist(p_), static_cast<double>(k));
        case Kind::hypergeometric:
            return lot_pdf(k, lot_, defectives_, n_);
    }
    return 0.0;
}

double StageCount::cdf(std::int64_t k) const {
    if (k < least_) return 0.0;
    if (k >= most_) return 1.0;
    switch (kind_) {
        case Kind::binomial:
            return boost::math::cdf(binomial_dist(static_cast<double>(n_), p_), static_cast<double>(k));
        case Kind::poisson:
            return boost::math::cdf(poisson_dist(p_), static_cast<double>(k));
        case Kind::hypergeometric:
            return below_mode(k) ? lot_tail(k, true, lot_, defectives_, n_, least_, most_)
                                 : 1.0 - lot_tail(k, false, lot_, defectives_, n_, least_, most_);
    }
    return 0.0;
}

double StageCount::ccdf(std::int64_t k) const {
    if (k < least_) return 1.0;
    if (k >= most_) return 0.0;
    switch (kind_) {
        case Kind::binomial:
            return boost::math::cdf(
                boost::math::complement(binomial_dist(static_cast<double>(n_), p_), static_cast<double>(k)));
        case Kind::poisson:
            return boost::math::cdf(boost::math::complement(poisson_dist(p_), static_cast<double>(k)));
        case Kind::hypergeometric:
            return below_mode(k) ? 1.0 - lot_tail(k, true, lot_, defectives_, n_, least_, most_)
                                 : lot_tail(k, false, lot_, defectives_, n_, least_, most_);
    }
    return 0.0;
}

bool StageCount::below_mode(std::int64_t k) const {
    // Boost's choice of tail: floor((D + 1)(n + 1) / (N + 2)).
    const double mode = std::floor(static_cast<double>(defectives_ + 1) * static_cast<double>(n_ + 1) /
                                   static_cast<double>(lot_ + 2));
    return static_cast<double>(k) < mode;
}

double StageCount::mean() const {
    switch (kind_) {
        case Kind::binomial:
            return static_cast<double>(n_) * p_;
        case Kind::poisson:
            return p_;
        case Kind::hypergeometric:
            return lot_ == 0 ? 0.0
                             : static_cast<double>(n_) * static_cast<double>(defectives_) /
                                   static_cast<double>(lot_);
    }
    return 0.0;
}

double StageCount::partial_mean(std::int64_t k) const {
    if (k < std::max<std::int64_t>(least_, 1)) return 0.0;
    if (k >= most_) return mean();
    switch (kind_) {
        case Kind::binomial:
            return mean() * binomial(n_ - 1, p_).cdf(k - 1);
        case Kind::poisson:
            return mean() * cdf(k - 1);
        case Kind::hypergeometric:
            return mean() * hypergeometric(lot_ - 1, defectives_ - 1, n_ - 1).cdf(k - 1);
    }
    return 0.0;
}

}  // namespace varnoke::exact
