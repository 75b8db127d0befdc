// The pictures of plans by variables, on the one frame (svg_frame.hpp) and
// in the plans' styles (palette.hpp): the OC curves of a variables curve
// request, attribute plans beside them included, with each plan's levels
// marked (circle AQL, square IQL, triangle UQL); the AOQ curves with each
// AOQL and the ATI curves under rectifying inspection; and the OC of the
// plans of an assessment or a design with the two risk points marked. Each
// in the command line's wide layout or a phone's narrow one.
#pragma once

#include <string>
#include <vector>

#include "plan/commands/variables_assess.hpp"
#include "plan/commands/variables_curve.hpp"
#include "plan/output/text_output.hpp"
#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

// The qualities at which a variables curve is drawn: SEGMENTS + 1 from 0 to
// the end of the axis (fewer than for attribute plans: with two limits and
// sigma unknown each point is an integration).
inline constexpr int VARIABLES_CURVE_SEGMENTS = 200;

void write_variables_oc_picture(TextOutput& out, const VariablesCurveRequest& request,
                                const VariablesCurveResult& result,
                                PictureLayout layout = PictureLayout::wide);

enum class VariablesQuantity { aoq, ati };

// Needs the request's lot size.
void write_variables_quantity_picture(TextOutput& out, const VariablesCurveRequest& request,
                                      const VariablesCurveResult& result, VariablesQuantity quantity,
                                      PictureLayout layout = PictureLayout::wide);

struct VariablesRiskCurve {
    const VariablesPlanEntry* plan;
    const VariablesJudgement* judgement;
};

// The OC of each plan with the producer's point (P1, 1 - alpha) and the
// consumer's point (P2, beta) marked.
void write_variables_risk_picture(TextOutput& out, const std::string& heading,
                                  const std::vector<VariablesRiskCurve>& plans, const RiskPoints& risks,
                                  PictureLayout layout = PictureLayout::wide);

// The pictures of `variables assess --svg` (the plan at the two points) and
// `variables design --svg` (the smallest plan and the formula plan; needs
// the plan found).
void write_variables_assess_picture(TextOutput& out, const VariablesAssessRequest& request,
                                    const VariablesJudgement& judgement,
                                    PictureLayout layout = PictureLayout::wide);
void write_variables_design_picture(TextOutput& out, const VariablesDesignRequest& request,
                                    const VariablesDesignResult& result,
                                    PictureLayout layout = PictureLayout::wide);

}  // namespace varnoke::plan
