#include "plan/serve/api_endpoints.hpp"

#include <optional>
#include <string>
#include <utility>

#include "plan/commands/assess.hpp"
#include "plan/commands/curve.hpp"
#include "plan/commands/design.hpp"
#include "plan/commands/standard.hpp"
#include "plan/output/assess_json.hpp"
#include "plan/output/curve_json.hpp"
#include "plan/output/design_json.hpp"
#include "plan/output/json_shapes.hpp"
#include "plan/output/standard_json.hpp"
#include "plan/serve/api_conventions.hpp"
#include "plan/serve/api_csv.hpp"
#include "plan/serve/api_inputs.hpp"
#include "plan/serve/api_pictures.hpp"
#include "plan/serve/api_schemes.hpp"
#include "plan/serve/api_sequential_chain_skiplot_csp.hpp"
#include "plan/serve/api_bayes.hpp"
#include "plan/serve/api_variables.hpp"

namespace varnoke::plan {

namespace {

ApiEndpoint curve_endpoint() {
    return ApiEndpoint{"curve", curve_parameters(), false, [](const Query& query) {
                           return answer(checked([&] { return curve_input(query); }), check_curve,
                                         [](const CurveRequest& request) {
                                             return curve_document(request, compute_curve(request));
                                         });
                       }};
}

ApiEndpoint assess_endpoint() {
    return ApiEndpoint{
        "assess", joined({{{"plan", true}}, model_parameters(), risk_parameters()}), false,
        [](const Query& query) {
            return answer(
                checked([&] {
                    return AssessInput{values_of(query, "plan"), model_input(query), risk_input(query)};
                }),
                check_assess,
                [](const AssessRequest& request) { return assess_document(request, assess(request)); });
        }};
}

// A search's work grows with its inputs (plans of several hundred thousand
// units): the endpoint is marked long-running.
ApiEndpoint design_endpoint() {
    return ApiEndpoint{
        "design",
        joined({model_parameters(),
                risk_parameters(),
                {{"stages"}, {"aoql"}, {"process-average"}, {"lot-size"}}}),
        true, [](const Query& query) {
            return answer(checked([&] {
                              return DesignInput{model_input(query),
                                                 risk_input(query),
                                                 optional_value(query, "stages"),
                                                 optional_value(query, "lot-size"),
                                                 optional_value(query, "aoql"),
                                                 optional_value(query, "process-average")};
                          }),
                          check_design, [](const DesignRequest& request) {
                              if (const auto* two_point = std::get_if<TwoPointDesignRequest>(&request))
                                  return two_point_design_document(*two_point, design_two_point(*two_point));
                              const auto& least = std::get<LeastInspectionRequest>(request);
                              return least_inspection_document(least, design_least_inspection(least));
                          });
        }};
}

// The plan of the standard scheme, as `standard --json` gives it (the
// switching rules and the bare plan notation are the command line's).
ApiEndpoint standard_endpoint() {
    return ApiEndpoint{
        "standard",
        {{"lot"}, {"level"}, {"aql"}, {"inspection"}, {"stages"}, {"finite"}, {"yield"}, {"scheme"}},
        false,
        [](const Query& query) {
            return answer(
                checked([&] {
                    return StandardInput{optional_value(query, "lot"),    optional_value(query, "level"),
                                         optional_value(query, "aql"),    optional_value(query, "inspection"),
                                         optional_value(query, "stages"), optional_value(query, "yield"),
                                         read_switch(query, "finite"),    read_switch(query, "scheme")};
                }),
                check_standard, [](const StandardRequest& request) {
                    const std::optional<std::vector<JudgedStandardPlan>> plans = judge_standard(request);
                    if (!plans) throw std::runtime_error(standard::BROKEN_TABLE_MESSAGE);
                    return standard_document(request, *plans);
                });
        }};
}

}  // namespace

std::vector<ApiEndpoint> api_endpoints() {
    std::vector<ApiEndpoint> endpoints{
        curve_endpoint(),       assess_endpoint(),   design_endpoint(),   with_scheme_oc(standard_endpoint()),
        conventions_endpoint(), pictures_endpoint(), curve_csv_endpoint()};
    add_special_plan_endpoints(endpoints);
    add_bayes_endpoints(endpoints);
    add_variables_endpoints(endpoints);
    add_command_picture_endpoints(endpoints);
    add_command_csv_endpoints(endpoints);
    return endpoints;
}

}  // namespace varnoke::plan
