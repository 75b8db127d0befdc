// The picture of the OC curves of one or more plans: probability of
// acceptance against the quality, both in percent, the AQL, IQL and UQL of
// each plan marked on its curve and on the percent axis (circle, square,
// triangle), reference lines at the levels' probabilities, and a legend that
// names each plan with its levels.
//
// With risk points (a design or an assessment) the picture marks them
// instead: the producer's point (P1, 1 - alpha) and the consumer's point (P2,
// beta) as diamonds with their risks, reference lines at those probabilities,
// and each plan's Pa at both points in the legend.
#pragma once

#include <optional>

#include "plan/commands/curve.hpp"
#include "plan/output/text_output.hpp"
#include "plan/pictures/svg_frame.hpp"
#include "plan/requests/risk_points.hpp"

namespace varnoke::plan {

struct OcPictureOptions {
    PictureLayout layout = PictureLayout::wide;
    std::optional<RiskPoints> risks;
    // Names the levels by their probabilities ("Pa = 0.95") instead of AQL,
    // IQL and UQL: for a screen where the standard's AQL index stands too.
    bool levels_by_probability = false;
};

void write_oc_picture(TextOutput& out, const CurveRequest& request, const CurveResult& result,
                      const OcPictureOptions& options = {});

}  // namespace varnoke::plan
