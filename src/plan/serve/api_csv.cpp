#include "plan/serve/api_csv.hpp"

#include "plan/commands/curve.hpp"
#include "plan/output/curve_text.hpp"
#include "plan/serve/api_inputs.hpp"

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

}  // namespace varnoke::plan
