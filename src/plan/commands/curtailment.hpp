// The ASN of a plan with curtailed inspection at a quality in percent, in
// the units of the requests, and the words for the kind of curtailment.
#pragma once

#include "numerics/exact/attributes/curtailed_asn.hpp"
#include "numerics/exact/attributes/sampling_plan.hpp"

namespace varnoke::plan {

double curtailed_asn_at(const exact::SamplingPlan& plan, const exact::Model& model, double percent,
                        exact::Curtailment kind);

// "semi" or "full", as --curtailed takes it and the JSON says it.
const char* curtailment_name(exact::Curtailment kind);
// "semi-curtailed", "fully curtailed".
const char* curtailment_words(exact::Curtailment kind);

}  // namespace varnoke::plan
