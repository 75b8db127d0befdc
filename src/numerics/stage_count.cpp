#include "numerics/stage_count.hpp"

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cstdint>
#include <limits>

#include "numerics/exact_policy.hpp"

namespace varnoke {
namespace {

using binomial_dist = boost::math::binomial_distribution<double, exact_policy>;
using poisson_dist = boost::math::poisson_distribution<double, exact_policy>;
using hypergeometric_dist = boost::math::hypergeometric_distribution<double, exact_policy>;

hypergeometric_dist lot_dist(std::int64_t lot, std::int64_t defectives, std::int64_t n) {
    return hypergeometric_dist(static_cast<unsigned>(defectives), static_cast<unsigned>(n),
                               static_cast<unsigned>(lot));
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
            return boost::math::pdf(binomial_dist(static_cast<double>(n_), p_), static_cast<double>(k));
        case Kind::poisson:
            return boost::math::pdf(poisson_dist(p_), static_cast<double>(k));
        case Kind::hypergeometric:
            return boost::math::pdf(lot_dist(lot_, defectives_, n_), static_cast<unsigned>(k));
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
            return boost::math::cdf(lot_dist(lot_, defectives_, n_), static_cast<unsigned>(k));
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
            return boost::math::cdf(
                boost::math::complement(lot_dist(lot_, defectives_, n_), static_cast<unsigned>(k)));
    }
    return 0.0;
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

}  // namespace varnoke
