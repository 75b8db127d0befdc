#include "plan/serve/api_pictures.hpp"

#include <algorithm>

#include "plan/commands/curve.hpp"
#include "plan/pictures/oc_picture.hpp"
#include "plan/pictures/rectifying_pictures.hpp"
#include "plan/serve/api_inputs.hpp"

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
        if (input.layout && *input.layout == "narrow") {
            request.layout = PictureLayout::narrow;
        } else if (input.layout && *input.layout != "wide") {
            refuse("layout", *input.layout, "wide or narrow", {"", "wide or narrow"});
        }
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
    if (std::any_of(curve.plans.begin(), curve.plans.end(),
                    [](const NamedPlan& plan) { return plan.plan.stages.size() > 1; })) {
        pictures.push_back(picture("asn", "asn-curve.svg", quantity(QuantityPicture::asn)));
    }
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["pictures"] = std::move(pictures);
    return document;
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

}  // namespace varnoke::plan
