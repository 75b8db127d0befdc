// The pictures of `bayes`: the prior and the posterior densities with the
// AQL and the RQL (infer), the prior and the densities given acceptance and
// given rejection of a classical plan (assess), the classical OC curves of
// the plans found with the prior beside them (plan), and the distribution of
// the lot's nonconforming units in its three regions (lot). All on the
// companion's one frame, wide for the command line or narrow for a phone's
// screen.
#pragma once

#include "plan/commands/bayes.hpp"
#include "plan/output/text_output.hpp"
#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

void write_bayes_infer_picture(TextOutput& out, const BayesInferRequest& request,
                               const BayesInference& inference, PictureLayout layout = PictureLayout::wide);
void write_bayes_assess_picture(TextOutput& out, const BayesAssessRequest& request,
                                const BayesAssessment& assessment,
                                PictureLayout layout = PictureLayout::wide);
void write_bayes_plan_picture(TextOutput& out, const BayesPlanRequest& request, const BayesPlanResult& result,
                              PictureLayout layout = PictureLayout::wide);
void write_bayes_lot_picture(TextOutput& out, const BayesLotRequest& request, const BayesLot& lot,
                             PictureLayout layout = PictureLayout::wide);

}  // namespace varnoke::plan
