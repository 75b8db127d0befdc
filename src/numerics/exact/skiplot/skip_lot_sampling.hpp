// Skip-lot sampling, Perry's SkSP-2: lots are inspected one by one with a
// reference plan until i in a row are accepted; then only a fraction f of
// the lots, chosen at random, is inspected, until an inspected lot is
// rejected, which brings back the inspection of every lot.
//
// Synopsis: skip_lot_point(plan, model, quality) gives the skip-lot Pa,
// the reference plan's Pa, the fraction of lots inspected and the ASN per
// lot; skip_lot_rectifying(...) the AOQ and ATI for lots of N units.
//
// Method and reference: R. L. Perry, "Skip-lot sampling plans", Journal of
// Quality Technology 5 (1973) 123-130; the NIST/SEMATECH e-Handbook of
// Statistical Methods, section 6.2.7; Montgomery, Introduction to
// Statistical Quality Control, ch. 15. With P the reference plan's Pa
// (operating_characteristic.hpp: any plan, any model), lots of the same
// quality:
//   Pa = (f P + (1 - f) P^i) / (f + (1 - f) P^i),
//   F  = f / (f + (1 - f) P^i), the long-run fraction of lots inspected,
//   ASN = F ASN(reference) per lot;
// Pa = (1 - F) + F P: a lot that is not inspected is accepted. A lot is
// inspected or not whatever it holds, so under rectifying inspection
// (rejected lots screened, nonconforming units found replaced)
//   AOQ = (1 - F) p + F AOQ(reference),   ATI = F ATI(reference),
// with the reference plan's AOQ and ATI of rectifying_sampling.hpp (in a
// lot p = D / N).
//
// Accuracy (tests/numerics/exact/skiplot/skip_lot_sampling_test.cpp): that
// of the reference plan's OC and a few ulps more; against a simulation of
// the procedure, lot by lot, within four standard errors.
//
// Outside the domain (f outside (0, 1], i < 1, a reference plan the model
// cannot evaluate) the values are NaN.
#pragma once

#include <cstdint>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::exact {

struct SkipLotPlan {
    SamplingPlan reference;
    double f = 1.0;      // the fraction of lots inspected while skipping, 0 < f <= 1
    std::int64_t i = 1;  // the clearance number: lots accepted in a row before skipping
};

struct SkipLotPoint {
    double pa = 0.0;
    double reference_pa = 0.0;
    double fraction_inspected = 0.0;  // F
    double asn = 0.0;                 // units sampled per lot, F times the reference plan's ASN
    double reference_asn = 0.0;
};

// The skip-lot figures from the reference plan's OC at a quality.
SkipLotPoint skip_lot_from_reference(double f, std::int64_t i, const OperatingPoint& reference);

// At a quality under any model (in a lot, the quality stands for
// D = defectives_in_lot(quality, N)).
SkipLotPoint skip_lot_point(const SkipLotPlan& plan, const Model& model, double quality);

struct SkipLotRectifying {
    double aoq = 0.0;  // a fraction of the units (Poisson: per unit)
    double ati = 0.0;  // units per lot
};

// Lots of `lot` units (the model's own lot under the hypergeometric
// model), at least the reference plan's total sample.
SkipLotRectifying skip_lot_rectifying(const SkipLotPlan& plan, const Model& model, std::int64_t lot,
                                      double quality);

}  // namespace varnoke::exact
