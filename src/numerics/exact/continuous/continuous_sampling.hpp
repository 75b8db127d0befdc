// Continuous sampling of a flow of units, Dodge's CSP-1 and CSP-2: the
// average fraction inspected, the average outgoing quality, the fraction
// of units passed under sampling, the AOQL with where it is reached, and
// the smallest clearance number i for an AOQL and a sampling fraction f.
//
// The plans. CSP-1: inspect every unit until i in a row are conforming,
// then a fraction f of the units, chosen at random, until one is
// nonconforming, which brings back 100 % inspection. CSP-2: as CSP-1, but
// in the sampling phase a nonconforming unit brings back 100 % inspection
// only if another is found among the next k units sampled (k = i by
// default). Every nonconforming unit found is replaced by a conforming one.
//
// Method and reference: H. F. Dodge, "A sampling inspection plan for
// continuous production", Annals of Mathematical Statistics 14 (1943)
// 264-279; H. F. Dodge and M. N. Torrey, "Additional continuous sampling
// inspection plans", Industrial Quality Control 7(5) (1951) 7-12;
// Montgomery, Introduction to Statistical Quality Control, ch. 15. For a
// process in control at fraction nonconforming p, q = 1 - p, the mean
// number of units of a 100 % phase and of a sampling phase are
//   u = (1 - q^i) / (p q^i),
//   v = 1 / (f p)                          (CSP-1),
//   v = (2 - q^k) / (f p (1 - q^k))        (CSP-2: each defect found while
//       sampling opens a window of k sampled units, E[min(T, k)] =
//       (1 - q^k) / p of them, which a second defect in it ends),
// and over the long run
//   AFI = (u + f v) / (u + v),  passed under sampling = v / (u + v),
//   AOQ = p (1 - AFI).
// They are evaluated with p taken out of u and v and q^i = exp(i ln(1 - p))
// (log1p), 1 - q^i by expm1, so that nothing overflows or cancels: at
// p -> 0 the limits AFI = f, AOQ = 0, and at p = 1 AFI = 1.
// The AOQL is the maximum of AOQ(p): a scan of 256 steps over
// [0, min(1, (ln(2/f) + 60) / i)] (beyond, q^i / f < e^-60 leaves nothing
// of the AOQ), Brent's method (Boost.Math's brent_find_minima) around each
// local maximum of the scan, and a parabolic step through three close
// points; as for lots (average_outgoing_quality_limit.hpp). The AOQL
// falls as i grows (AOQ falls with i at every p), so the smallest i with
// AOQL <= A is found by galloping and bisection on i.
//
// Accuracy (tests/numerics/exact/continuous/continuous_sampling_test.cpp):
// AFI within 1e-13 and AOQ, the fraction passed, u and v within 1e-12
// relative of the definitions in long double; against a simulation of the flow unit by unit within four
// standard errors; the AOQL never below the maximum of a dense grid and
// within 1e-12 of it; the designs against an independent computation of
// the whole MIL-STD-1235 grid of f and AOQL, and the published CSP-1 table
// within one unit of i.
//
// Outside the domain (i < 1, f outside (0, 1], k < 0, p outside [0, 1])
// the values are NaN; a design outside its domain says so in its status.
#pragma once

#include <cstdint>

#include "numerics/exact/search_status.hpp"

namespace varnoke::exact {

enum class ContinuousType { csp1, csp2 };

struct ContinuousPlan {
    ContinuousType type = ContinuousType::csp1;
    std::int64_t i = 1;  // the clearance number
    double f = 1.0;      // the sampling fraction, 0 < f <= 1
    std::int64_t k = 0;  // CSP-2: the window of sampled units after a defect; 0 means k = i
};

struct ContinuousPoint {
    double afi = 0.0;     // the average fraction of units inspected
    double aoq = 0.0;     // the average outgoing fraction nonconforming
    double passed = 0.0;  // the fraction of units produced in the sampling phase
    double u = 0.0;       // the mean units of a 100 % phase
    double v = 0.0;       // the mean units of a sampling phase (infinite at p = 0)
};

ContinuousPoint continuous_point(const ContinuousPlan& plan, double p);

struct ContinuousAoql {
    double aoql = 0.0;  // a fraction
    double p = 0.0;     // where it is reached
};

ContinuousAoql continuous_aoql(const ContinuousPlan& plan);

struct ContinuousDesign {
    SearchStatus status = SearchStatus::found;
    ContinuousPlan plan;
    ContinuousAoql aoql;
};

// The smallest i with an AOQL of at most `limit` (a fraction, 0 < limit <
// 1) for the type, f and k of `shape` (its i is ignored; k = 0 follows i).
ContinuousDesign design_continuous_plan(const ContinuousPlan& shape, double limit);

}  // namespace varnoke::exact
