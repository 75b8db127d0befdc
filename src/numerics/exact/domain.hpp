// The argument rules of the exact numerics, one predicate a rule, and the
// one value every routine returns for arguments outside them.
//
// A routine of the exact library never throws and never writes: called
// outside its domain it returns NaN (for a probability, a quality or an
// expectation), or a search status that says which rule was broken
// (search_status.hpp). Boost.Math is called under `policy` (policy.hpp),
// which turns its own domain errors into NaN as well, so a NaN is the one
// sign of a bad argument all the way through.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace varnoke::exact {

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The largest lot of the finite-lot (hypergeometric) model: the range over
// which the lot's probabilities are tested (lots of 10^9 in the tests and
// benchmarks), and within the unsigned counts of Boost's hypergeometric
// distribution, the oracle.
inline constexpr std::int64_t MAX_LOT = std::int64_t{1} << 30;

// 0 <= p <= 1: a fraction nonconforming, a probability.
inline bool is_fraction(double p) {
    return p >= 0.0 && p <= 1.0;
}
// 0 < p < 1: a risk point's quality, a target probability.
inline bool is_open_fraction(double p) {
    return p > 0.0 && p < 1.0;
}
// 0 <= rate, finite: nonconformities per unit.
inline bool is_rate(double rate) {
    return rate >= 0.0 && std::isfinite(rate);
}
// 0 < risk < 0.5: a producer's or consumer's risk of a two-point design.
inline bool is_risk(double risk) {
    return risk > 0.0 && risk < 0.5;
}
// 1 <= lot <= MAX_LOT.
inline bool is_lot_size(std::int64_t lot) {
    return lot >= 1 && lot <= MAX_LOT;
}
// 0 <= defectives <= lot.
inline bool is_defectives_in_lot(std::int64_t defectives, std::int64_t lot) {
    return defectives >= 0 && defectives <= lot;
}

}  // namespace varnoke::exact
