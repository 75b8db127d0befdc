// The Boost.Math policy of every exact probability in the library.
//
// Errors come back as values, never as exceptions, so that the numerics stay
// pure functions whose callers test a status: a domain error (an argument
// outside a distribution's support) gives NaN, an overflow gives infinity, an
// evaluation error (a series or root finder that did not converge) the last
// approximation. Underflow is silent: a probability below the smallest double
// is 0, the right answer at this precision. The caller's errno is never read.
//
// Double arguments are promoted to long double inside Boost (its default), so
// that the incomplete beta and gamma functions keep their relative accuracy
// deep in the tails: at n = 300,000 the double-only evaluation of a binomial
// tail differs from the promoted one by up to 1e-12 relatively, the promoted
// one is within a few ulps. The price, about 2 microseconds per binomial
// cdf, is measured in bench/.
//
// Discrete quantiles round outwards (Boost's default), which the library does
// not use: it inverts distributions by its own monotone searches.
#pragma once

#include <boost/math/policies/policy.hpp>

namespace varnoke::exact {

using policy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
    boost::math::policies::pole_error<boost::math::policies::errno_on_error>,
    boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
    boost::math::policies::evaluation_error<boost::math::policies::errno_on_error>,
    boost::math::policies::rounding_error<boost::math::policies::errno_on_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::denorm_error<boost::math::policies::ignore_error>>;

}  // namespace varnoke::exact
