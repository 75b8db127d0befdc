#include "plan/api_endpoints.hpp"

#include <optional>
#include <string>
#include <utility>

#include "plan/assess.hpp"
#include "plan/curve.hpp"
#include "plan/design.hpp"
#include "plan/rectifying_design.hpp"
#include "plan/request_error.hpp"
#include "plan/standard.hpp"

namespace varnoke::plan {

namespace {

std::optional<std::string> optional_value(const Query& query, const std::string& name) {
    const std::string* value = value_of(query, name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(*value);
}

// A switch of the command line (--poisson): present with no value, 1 or
// true turns it on; 0 or false leaves it off.
bool read_switch(const Query& query, const std::string& name) {
    const std::string* value = value_of(query, name);
    if (value == nullptr || *value == "0" || *value == "false") return false;
    if (value->empty() || *value == "1" || *value == "true") return true;
    refuse(name, *value, "is a switch: give 1 or true, or leave it out");
}

ModelInput model_input(const Query& query) {
    return ModelInput{optional_value(query, "lot"), read_switch(query, "poisson")};
}

RiskInput risk_input(const Query& query) {
    return RiskInput{optional_value(query, "aql"), optional_value(query, "uql"),
                     optional_value(query, "yield"), optional_value(query, "alpha"),
                     optional_value(query, "beta")};
}

ApiAnswer refusal_of(const RequestError& error) {
    return refusal(error.parameter, error.value, error.problem);
}

// Runs a command's check and, if it passes, its document; a refusal from
// either becomes the 400 answer.
template <class Input, class Check, class Document>
ApiAnswer answer_with(const Input& input, Check check, Document document) {
    try {
        auto checked = check(input);
        if (const RequestError* error = std::get_if<RequestError>(&checked)) return refusal_of(*error);
        NumericsNotes notes;
        return ApiAnswer{200, document(std::get<0>(checked), notes)};
    } catch (const RequestFailure& failure) {
        return refusal_of(failure.error);
    }
}

const std::vector<ApiParameter> MODEL_PARAMETERS{{"lot"}, {"poisson"}};
const std::vector<ApiParameter> RISK_PARAMETERS{{"aql"}, {"uql"}, {"yield"}, {"alpha"}, {"beta"}};

std::vector<ApiParameter> joined(std::initializer_list<std::vector<ApiParameter>> lists) {
    std::vector<ApiParameter> all;
    for (const auto& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

ApiEndpoint curve_endpoint() {
    return ApiEndpoint{
        "curve", joined({{{"plan", true}}, MODEL_PARAMETERS, {{"yield"}, {"at"}, {"lot-size"}}}), false,
        [](const Query& query) {
            try {
                const CurveInput input{values_of(query, "plan"), model_input(query),
                                       optional_value(query, "yield"), optional_value(query, "at"),
                                       optional_value(query, "lot-size")};
                return answer_with(input, check_curve, [](const CurveRequest& request, NumericsNotes& notes) {
                    return curve_document(request, notes);
                });
            } catch (const RequestFailure& failure) {
                return refusal_of(failure.error);
            }
        }};
}

ApiEndpoint assess_endpoint() {
    return ApiEndpoint{
        "assess", joined({{{"plan", true}}, MODEL_PARAMETERS, RISK_PARAMETERS}), false,
        [](const Query& query) {
            try {
                const AssessInput input{values_of(query, "plan"), model_input(query), risk_input(query)};
                return answer_with(input, check_assess,
                                   [](const AssessRequest& request, NumericsNotes& notes) {
                                       return assess_document(request, notes);
                                   });
            } catch (const RequestFailure& failure) {
                return refusal_of(failure.error);
            }
        }};
}

// The plan of least inspection for an LTPD or an AOQL, as `design --ltpd`
// or `design --aoql` gives it, with the same refusals.
ApiAnswer least_inspection(const Query& query, InspectionDesignInput input) {
    for (const char* name : {"aql", "uql", "yield", "alpha"}) {
        if (const std::string* value = value_of(query, name)) {
            return refusal(name, *value, "a plan of least inspection takes no --" + std::string(name));
        }
    }
    Checked<InspectionDesignQuery> checked = check_inspection_design(input);
    if (const RequestError* error = std::get_if<RequestError>(&checked)) return refusal_of(*error);
    const InspectionDesignQuery& request = std::get<InspectionDesignQuery>(checked);
    const InspectionDesignResult result = design_least_inspection(request);
    if (result.design.status == exact::InspectionDesignStatus::bad_request)
        return refusal("", "", result.design.problem);
    if (result.design.status != exact::InspectionDesignStatus::found) {
        return ApiAnswer{200, {{"plans", nlohmann::json::array()}, {"refusal", result.design.problem}}};
    }
    return ApiAnswer{200, nlohmann::json(inspection_design_document(request, result))};
}

// The search is the one request whose work grows with its inputs (plans of
// several hundred thousand units): it is marked long-running.
ApiEndpoint design_endpoint() {
    return ApiEndpoint{
        "design",
        joined({MODEL_PARAMETERS,
                RISK_PARAMETERS,
                {{"stages"}, {"ltpd"}, {"aoql"}, {"process-average"}, {"lot-size"}}}),
        true, [](const Query& query) {
            try {
                const InspectionDesignInput inspection{model_input(query),
                                                       optional_value(query, "lot-size"),
                                                       optional_value(query, "ltpd"),
                                                       optional_value(query, "aoql"),
                                                       optional_value(query, "beta"),
                                                       optional_value(query, "process-average"),
                                                       optional_value(query, "stages")};
                if (asks_least_inspection(inspection)) return least_inspection(query, inspection);
                const DesignInput input{model_input(query), risk_input(query),
                                        optional_value(query, "stages")};
                return answer_with(input, check_design, [](const DesignQuery& request, NumericsNotes& notes) {
                    return design_document(request, notes);
                });
            } catch (const RequestFailure& failure) {
                return refusal_of(failure.error);
            }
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
            try {
                const StandardInput input{
                    optional_value(query, "lot"),    optional_value(query, "level"),
                    optional_value(query, "aql"),    optional_value(query, "inspection"),
                    optional_value(query, "stages"), optional_value(query, "yield"),
                    read_switch(query, "finite"),    read_switch(query, "scheme")};
                return answer_with(input, check_standard, [](const StandardQuery& request, NumericsNotes&) {
                    return standard_document(request);
                });
            } catch (const RequestFailure& failure) {
                return refusal_of(failure.error);
            }
        }};
}

}  // namespace

std::vector<ApiEndpoint> api_endpoints() {
    return {curve_endpoint(), assess_endpoint(), design_endpoint(), standard_endpoint()};
}

}  // namespace varnoke::plan
