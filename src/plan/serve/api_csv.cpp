#include "plan/serve/api_csv.hpp"

#include "plan/commands/curve.hpp"
#include "plan/output/bayes_text.hpp"
#include "plan/output/chain_text.hpp"
#include "plan/output/csp_text.hpp"
#include "plan/output/curve_text.hpp"
#include "plan/output/scheme_oc_text.hpp"
#include "plan/output/sequential_text.hpp"
#include "plan/output/skiplot_text.hpp"
#include "plan/output/variables_curve_text.hpp"
#include "plan/serve/api_bayes.hpp"
#include "plan/serve/api_inputs.hpp"
#include "plan/serve/api_schemes.hpp"
#include "plan/serve/api_sequential_chain_skiplot_csp.hpp"
#include "plan/serve/api_variables.hpp"

namespace varnoke::plan {

ApiEndpoint curve_csv_endpoint() {
    return ApiEndpoint{
        "curve-csv", curve_parameters(), false, [](const Query& query) {
            return answer(
                checked([&] { return curve_input(query); }), check_curve, [](const CurveRequest& request) {
                    const CurveResult result = compute_curve(request);
                    const std::string csv =
                        written_text([&](TextOutput& out) { write_curve_csv(request, result, out); });
                    return nlohmann::ordered_json{{"file", "oc-table.csv"}, {"csv", csv}};
                });
        }};
}

void add_command_csv_endpoints(std::vector<ApiEndpoint>& endpoints) {
    endpoints.push_back(
        csv_endpoint(sequential_command(false), "sequential-numbers.csv", write_sequential_csv));
    endpoints.push_back(csv_endpoint(sequential_command(true), "sequential-oc.csv", write_sequential_csv));
    endpoints.push_back(csv_endpoint(chain_command(), "chain-oc.csv", write_chain_csv));
    endpoints.push_back(csv_endpoint(skiplot_command(), "skiplot-oc.csv", write_skiplot_csv));
    endpoints.push_back(csv_endpoint(csp_command(), "csp-table.csv", write_csp_csv));
    endpoints.push_back(csv_endpoint(csp_design_command(), "csp-design.csv", write_csp_design_csv));
    endpoints.push_back(csv_endpoint(scheme_oc_command(), "scheme-oc.csv", write_scheme_oc_csv));
    endpoints.push_back(csv_endpoint(bayes_plan_command(), "bayes-plans.csv", write_bayes_plan_csv));
    endpoints.push_back(csv_endpoint(bayes_infer_command(), "bayes-densities.csv", write_bayes_infer_csv));
    endpoints.push_back(csv_endpoint(bayes_lot_command(), "bayes-lot.csv", write_bayes_lot_csv));
    endpoints.push_back(csv_endpoint(bayes_assess_command(), "bayes-assess.csv", write_bayes_assess_csv));
    endpoints.push_back(
        csv_endpoint(variables_curve_command(), "variables-oc-table.csv", write_variables_curve_csv));
}

}  // namespace varnoke::plan
