// The population model of a request and the lot sizes it may name: binomial
// by default, hypergeometric in a lot of N units (--lot N), Poisson
// (--poisson); and for rectifying inspection the lot size under any model
// (--lot N, or --lot-size N under the binomial or Poisson model).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/attributes/sampling_plan.hpp"
#include "plan/requests/plan_notation.hpp"

namespace varnoke::plan {

struct ModelInput {
    std::optional<std::string> lot;  // --lot N, as typed
    bool poisson = false;            // --poisson
};

// The model whose rules the typed plans keep: Poisson with --poisson (ac may
// reach the sample), else binomial (in a lot too: a count within the sample).
inline exact::ModelKind plan_rules_model(const ModelInput& input) {
    return input.poisson ? exact::ModelKind::poisson : exact::ModelKind::binomial;
}

// The model, or refuse(): --lot with --poisson, a lot size that is not a
// count of at least 1, a plan whose total sample is larger than the lot.
exact::Model read_model(const ModelInput& input, const std::vector<NamedPlan>& plans);

// A lot size as typed for `parameter`: a count of at least 1, or refuse().
std::int64_t read_lot_size(const std::string& text, const std::string& parameter);

// Refuses (parameter, typed) the first plan whose total sample is larger
// than a lot of `lot` units.
void refuse_plans_beyond_lot(std::int64_t lot, const std::vector<NamedPlan>& plans,
                             const std::string& parameter, const std::string& typed);

// The lot size of rectifying inspection: --lot N or --lot-size N (not both),
// or nothing; refuse() when both are given, when --lot-size is not a lot
// size or comes with a plan larger than it.
std::optional<std::int64_t> read_rectifying_lot(const ModelInput& model,
                                                const std::optional<std::string>& lot_size,
                                                const std::vector<NamedPlan>& plans);

// Where the percent axis ends at most: 100 for proportions, none for the
// Poisson model's rates.
double quality_scale_limit(const exact::Model& model);

}  // namespace varnoke::plan
