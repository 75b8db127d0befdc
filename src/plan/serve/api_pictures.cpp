#include "plan/serve/api_pictures.hpp"

#include <algorithm>

#include "plan/commands/curve.hpp"
#include "plan/pictures/bayes_pictures.hpp"
#include "plan/pictures/oc_picture.hpp"
#include "plan/pictures/rectifying_pictures.hpp"
#include "plan/pictures/scheme_oc_picture.hpp"
#include "plan/pictures/sequential_pictures.hpp"
#include "plan/pictures/chain_skiplot_csp_pictures.hpp"
#include "plan/pictures/variables_pictures.hpp"
#include "plan/serve/api_bayes.hpp"
#include "plan/serve/api_command.hpp"
#include "plan/serve/api_schemes.hpp"
#include "plan/serve/api_sequential_chain_skiplot_csp.hpp"
#include "plan/serve/api_variables.hpp"

namespace varnoke::plan {

namespace {

// A curve request with what the pictures add to it.
struct PicturesInput {
    CurveInput curve;
    RiskInput risks;
    std::optional<std::string> layout;
    std::optional<std::string> levels;
};

struct PicturesRequest {
    CurveRequest curve;
    std::optional<RiskPoints> risks;
    PictureLayout layout = PictureLayout::wide;
    bool levels_by_probability = false;
};

bool has_risk_points(const RiskInput& r) {
    return r.aql || r.uql || r.rql || r.ltpd || r.alpha || r.beta;
}

Checked<PicturesRequest> check_pictures(const PicturesInput& input) {
    const Checked<CurveRequest> curve = check_curve(input.curve);
    if (const RequestError* error = std::get_if<RequestError>(&curve)) return *error;
    return checked([&] {
        PicturesRequest request;
        request.curve = std::get<CurveRequest>(curve);
        if (has_risk_points(input.risks)) request.risks = read_risk_points(input.risks);
        request.layout = read_layout(input.layout ? Query{{"layout", *input.layout}} : Query{});
        if (input.levels && *input.levels == "probabilities") {
            request.levels_by_probability = true;
        } else if (input.levels && *input.levels != "names") {
            refuse("levels", *input.levels, "names or probabilities", {"", "names or probabilities"});
        }
        return request;
    });
}

nlohmann::ordered_json picture(const char* name, const char* file, const std::string& svg) {
    return {{"name", name}, {"file", file}, {"svg", svg}};
}

nlohmann::ordered_json pictures_document(const PicturesRequest& request) {
    const CurveRequest& curve = request.curve;
    const CurveResult result = compute_curve(curve);
    nlohmann::ordered_json pictures = nlohmann::ordered_json::array();
    pictures.push_back(picture("oc", "oc-curve.svg", written_text([&](TextOutput& out) {
                                   write_oc_picture(
                                       out, curve, result,
                                       {request.layout, request.risks, request.levels_by_probability});
                               })));
    const auto quantity = [&](QuantityPicture which) {
        return written_text(
            [&](TextOutput& out) { write_quantity_picture(out, curve, result, which, request.layout); });
    };
    if (curve.rectifying_lot) {
        pictures.push_back(picture("aoq", "aoq-curve.svg", quantity(QuantityPicture::aoq)));
        pictures.push_back(picture("ati", "ati-curve.svg", quantity(QuantityPicture::ati)));
    }
    // The ASN of a plan of several stages, or of any plan under curtailed inspection.
    if (curve.curtailed || std::any_of(curve.plans.begin(), curve.plans.end(),
                                       [](const NamedPlan& plan) { return plan.plan.stages.size() > 1; })) {
        pictures.push_back(picture("asn", "asn-curve.svg", quantity(QuantityPicture::asn)));
    }
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["pictures"] = std::move(pictures);
    return document;
}

// A picture writer of the special plans, the scheme or the Bayesian
// commands, with the layout it is given.
template <class Request, class Result>
ApiPicture<Request, Result> drawn_by(std::string name, std::string file,
                                     void (*write)(TextOutput&, const Request&, const Result&,
                                                   PictureLayout)) {
    return {std::move(name), std::move(file), write, {}};
}

}  // namespace

ApiEndpoint pictures_endpoint() {
    return ApiEndpoint{"pictures", joined({curve_parameters(), risk_parameters(), {{"layout"}, {"levels"}}}),
                       false, [](const Query& query) {
                           return answer(checked([&] {
                                             return PicturesInput{curve_input(query), risk_input(query),
                                                                  optional_value(query, "layout"),
                                                                  optional_value(query, "levels")};
                                         }),
                                         check_pictures, pictures_document);
                       }};
}

void add_command_picture_endpoints(std::vector<ApiEndpoint>& endpoints) {
    using SequentialPicture = ApiPicture<SequentialRequest, SequentialResult>;
    endpoints.push_back(
        pictures_endpoint(sequential_command(true),
                          std::vector<SequentialPicture>{
                              drawn_by("lines", "sequential-lines.svg", write_sequential_lines_picture),
                              drawn_by("oc", "sequential-oc.svg", write_sequential_oc_picture),
                              drawn_by("asn", "sequential-asn.svg", write_sequential_asn_picture)}));
    endpoints.push_back(
        pictures_endpoint(chain_command(), std::vector{drawn_by("oc", "chain-oc.svg", write_chain_picture)}));
    endpoints.push_back(pictures_endpoint(
        skiplot_command(), std::vector{drawn_by("oc", "skiplot-oc.svg", write_skiplot_picture)}));
    const auto csp = [](CspPicture which) {
        return [which](TextOutput& out, const CspRequest& request, const CspResult& result,
                       PictureLayout layout) { write_csp_picture(out, request, result, which, layout); };
    };
    endpoints.push_back(pictures_endpoint(
        csp_command(),
        std::vector<ApiPicture<CspRequest, CspResult>>{{"aoq", "csp-aoq.svg", csp(CspPicture::aoq), {}},
                                                       {"afi", "csp-afi.svg", csp(CspPicture::afi), {}}}));
    endpoints.push_back(pictures_endpoint(
        scheme_oc_command(), std::vector{drawn_by("oc", "scheme-oc.svg", write_scheme_oc_picture)}));
    endpoints.push_back(pictures_endpoint(
        bayes_plan_command(), std::vector{drawn_by("plans", "bayes-plans.svg", write_bayes_plan_picture)}));
    endpoints.push_back(pictures_endpoint(
        bayes_infer_command(),
        std::vector{drawn_by("densities", "bayes-prior-posterior.svg", write_bayes_infer_picture)}));
    endpoints.push_back(pictures_endpoint(
        bayes_lot_command(), std::vector{drawn_by("lot", "bayes-lot.svg", write_bayes_lot_picture)}));
    endpoints.push_back(pictures_endpoint(
        bayes_assess_command(),
        std::vector{drawn_by("densities", "bayes-assess.svg", write_bayes_assess_picture)}));
    using VariablesCurvePicture = ApiPicture<VariablesCurveRequest, VariablesCurveResult>;
    const auto quantity = [](VariablesQuantity which) {
        return [which](TextOutput& out, const VariablesCurveRequest& request,
                       const VariablesCurveResult& result, PictureLayout layout) {
            write_variables_quantity_picture(out, request, result, which, layout);
        };
    };
    const auto rectifying = [](const VariablesCurveRequest& request, const VariablesCurveResult&) {
        return request.lot_size.has_value();
    };
    endpoints.push_back(
        pictures_endpoint(variables_curve_command(),
                          std::vector<VariablesCurvePicture>{
                              {"oc", "variables-oc.svg", write_variables_oc_picture, {}},
                              {"aoq", "variables-aoq.svg", quantity(VariablesQuantity::aoq), rectifying},
                              {"ati", "variables-ati.svg", quantity(VariablesQuantity::ati), rectifying}}));
    endpoints.push_back(pictures_endpoint(
        variables_assess_command(),
        std::vector{drawn_by("oc", "variables-assess.svg", write_variables_assess_picture)}));
    // No picture where no plan meets both points.
    endpoints.push_back(
        pictures_endpoint(variables_design_command(),
                          std::vector<ApiPicture<VariablesDesignRequest, VariablesDesignResult>>{
                              {"oc", "variables-design.svg", write_variables_design_picture,
                               [](const VariablesDesignRequest&, const VariablesDesignResult& result) {
                                   return result.plan.has_value();
                               }}}));
}

}  // namespace varnoke::plan
