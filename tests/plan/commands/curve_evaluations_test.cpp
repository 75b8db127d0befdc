// The OC evaluations that curve makes of each plan, counted, against what the
// work limit weighs beforehand (curve_evaluations): its three levels, the
// rows of its tables, its AOQL and its pictures. With each evaluation's work
// within oc_work's bound (tests/numerics/exact/attributes/operating_characteristic_test.cpp),
// a request the limit lets through does no more work than weighed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numerics/exact/attributes/average_outgoing_quality_limit.hpp"
#include "numerics/exact/attributes/level_roots.hpp"
#include "plan/commands/curve.hpp"
#include "plan/requests/curve_request.hpp"
#include "plan/requests/work_limit.hpp"

namespace varnoke::plan {
namespace {

CurveRequest request_of(std::vector<std::string> plans, std::optional<std::string> lot,
                        std::optional<std::string> lot_size, bool poisson, std::optional<std::string> at) {
    CurveInput input;
    input.plans = std::move(plans);
    input.model.lot = std::move(lot);
    input.model.poisson = poisson;
    input.lot_size = std::move(lot_size);
    input.at = std::move(at);
    Checked<CurveRequest> checked = check_curve(input);
    if (const RequestError* error = std::get_if<RequestError>(&checked))
        ADD_FAILURE() << command_line_message(*error);
    return std::get<CurveRequest>(checked);
}

TEST(CurveEvaluations, WeighedBeforeAtLeastAsManyAsMade) {
    const std::vector<std::string> plans = {"50/2",
                                            "125/3",
                                            "50/1/4+50/4/5",
                                            "80/0/3+80/3/4",
                                            "20/0/3+20/1/4+20/2/5+20/3/6+20/5/6",
                                            "90000/900",
                                            "100/0/30+100/10/30+100/29/30"};
    const struct {
        std::optional<std::string> lot, lot_size;
        bool poisson;
        std::optional<std::string> at;
    } models[] = {
        {std::nullopt, std::nullopt, false, std::nullopt},  {std::nullopt, "500000", false, std::nullopt},
        {std::nullopt, "500000", true, std::nullopt},       {"100000", std::nullopt, false, std::nullopt},
        {"2000000", std::nullopt, false, "0,1,2,5,50,100"},
    };
    for (const auto& m : models) {
        const CurveRequest request = request_of(plans, m.lot, m.lot_size, m.poisson, m.at);
        const CurveResult result = compute_curve(request);
        double rows = 0.0;
        for_each_row(request, result, [&](const CurveRow&) { ++rows; });
        for (const NamedPlan& plan : request.plans) {
            SCOPED_TRACE(plan.label + ", model " + std::to_string(int(request.model.kind)));
            const exact::LevelRoots levels =
                exact::level_roots(plan.plan, request.model, request.yield_fraction, request.yield_fraction);
            const double level_evaluations =
                static_cast<double>(levels.aql.evaluations + levels.iql.evaluations + levels.uql.evaluations);
            EXPECT_GT(level_evaluations, 0.0);
            EXPECT_LE(level_evaluations, LEVEL_OC_EVALUATIONS);
            double made = level_evaluations + rows * (plan.plan.stages.size() == 1 ? 1.0 : 2.0);
            if (request.rectifying_lot) {
                made += static_cast<double>(exact::average_outgoing_quality_limit(
                                                plan.plan, request.model.kind, *request.rectifying_lot)
                                                .evaluations);
            }
            for (const int pictures : {0, 4}) {
                EXPECT_LE(made + pictures * PICTURE_OC_EVALUATIONS,
                          curve_evaluations(request, plan, pictures));
            }
        }
    }
}

}  // namespace
}  // namespace varnoke::plan
