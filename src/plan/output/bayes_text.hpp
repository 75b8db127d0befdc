// The text and the CSV of `bayes plan|infer|lot|assess`: the prior, the
// regions of quality before and after, the Bayes factors with what they mean,
// the plan table beside the classical OC, and the lot's distribution.
// The CSV is each command's table: plan the plans, infer and assess the
// density curves, lot the distribution of the lot's nonconforming units.
#pragma once

#include <string>

#include "plan/commands/bayes.hpp"
#include "plan/output/text_output.hpp"

namespace varnoke::plan {

void write_bayes_plan_text(const BayesPlanRequest& request, const BayesPlanResult& result, TextOutput& out);
void write_bayes_plan_csv(const BayesPlanRequest& request, const BayesPlanResult& result, TextOutput& out);
void write_bayes_infer_text(const BayesInferRequest& request, const BayesInference& inference,
                            TextOutput& out);
void write_bayes_infer_csv(const BayesInferRequest& request, const BayesInference& inference,
                           TextOutput& out);
void write_bayes_lot_text(const BayesLotRequest& request, const BayesLot& lot, TextOutput& out);
void write_bayes_lot_csv(const BayesLotRequest& request, const BayesLot& lot, TextOutput& out);
void write_bayes_assess_text(const BayesAssessRequest& request, const BayesAssessment& assessment,
                             TextOutput& out);
void write_bayes_assess_csv(const BayesAssessRequest& request, const BayesAssessment& assessment,
                            TextOutput& out);

// A probability given by its natural log: "0.994732", or "3.217e-4562" below
// 10^-6, however far below the smallest double.
std::string probability_text(long double log_probability);
// A Bayes factor given by its natural log: "188.832", "3.2e+217147".
std::string factor_text(double log_factor);
// The prior in one line: "impartial, Beta(a = 1.242247, b = 5.602694)".
std::string prior_text(const BayesPrior& prior);

}  // namespace varnoke::plan
