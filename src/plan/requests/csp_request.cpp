#include "plan/requests/csp_request.hpp"

#include "numerics/exact/attributes/sampling_plan.hpp"
#include "plan/requests/plan_parameters.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

namespace {

exact::ContinuousType read_type(const std::optional<std::string>& text) {
    if (!text || *text == "1") return exact::ContinuousType::csp1;
    if (*text == "2") return exact::ContinuousType::csp2;
    require_value(*text, "type");
    refuse("type", *text, "the type must be 1 (CSP-1) or 2 (CSP-2)");
}

std::int64_t read_window(const std::optional<std::string>& text, exact::ContinuousType type) {
    if (!text) return 0;
    if (type != exact::ContinuousType::csp2)
        refuse("k", *text, "--k goes with --type 2 (CSP-2)", {"", "a window k goes with CSP-2"});
    return read_positive_count(*text, "k", "the window k");
}

}  // namespace

Checked<CspRequest> check_csp(const CspInput& input) {
    return checked([&] {
        CspRequest request;
        request.plan.type = read_type(input.type);
        if (!input.i)
            refuse("i", "", "the clearance number --i I is required", {"", "give the clearance number i"});
        if (!input.f)
            refuse("f", "", "the sampling fraction --f F is required", {"", "give the sampling fraction f"});
        request.plan.i = read_positive_count(*input.i, "i", "the clearance number");
        request.plan.f = read_sampling_fraction(*input.f, "f");
        request.plan.k = read_window(input.k, request.plan.type);
        if (input.at) request.at_percent = read_at_percents(*input.at, exact::Model{});
        return request;
    });
}

Checked<CspDesignRequest> check_csp_design(const CspDesignInput& input) {
    return checked([&] {
        CspDesignRequest request;
        request.shape.type = read_type(input.type);
        request.shape.k = read_window(input.k, request.shape.type);
        if (!input.aoql)
            refuse("aoql", "", "the AOQL --aoql A (percent) is required", {"", "give the AOQL, in percent"});
        request.aoql_percent = read_percent(*input.aoql, "aoql");
        if (input.f) request.f = read_sampling_fraction(*input.f, "f");
        return request;
    });
}

}  // namespace varnoke::plan
