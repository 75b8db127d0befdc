#include "plan/requests/design_request.hpp"

#include "plan/requests/stages.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

namespace {

bool asks_least_inspection(const DesignInput& input) {
    return input.ltpd || input.aoql || input.process_average || input.lot_size;
}

LeastInspectionRequest read_least_inspection(const DesignInput& input) {
    const RiskInput& r = input.risks;
    for (const auto& [name, value] :
         {std::pair{"aql", r.aql}, {"uql", r.uql}, {"yield", r.yield}, {"alpha", r.alpha}}) {
        if (value) refuse(name, *value, "a plan of least inspection takes no --" + std::string(name));
    }
    LeastInspectionRequest request;
    request.model = read_model(input.model, {});
    const std::optional<std::int64_t> lot = read_rectifying_lot(input.model, input.lot_size, {});
    if (input.ltpd && input.aoql) refuse("aoql", *input.aoql, "--ltpd and --aoql exclude each other");
    if (!input.ltpd && !input.aoql)
        refuse("ltpd", "", "a plan of least inspection needs --ltpd P or --aoql A");
    if (!lot) refuse("lot", "", "a plan of least inspection needs the lot size: --lot N or --lot-size N");
    if (!input.process_average)
        refuse("process-average", "", "a plan of least inspection needs --process-average P");
    request.lot = *lot;
    request.process_average_percent = read_real(*input.process_average, "process-average");
    if (!(request.process_average_percent >= 0.0 && request.process_average_percent < 100.0))
        refuse("process-average", *input.process_average,
               "the process average must be 0 to below 100 percent");
    if (input.ltpd) {
        request.ltpd_percent = read_percent(*input.ltpd, "ltpd");
        if (!(*request.ltpd_percent > request.process_average_percent))
            refuse("ltpd", *input.ltpd, "the LTPD must be above the process average");
    } else {
        request.aoql_percent = read_percent(*input.aoql, "aoql");
    }
    if (r.beta) {
        if (!input.ltpd) refuse("beta", *r.beta, "--beta goes with --ltpd");
        request.beta = read_real(*r.beta, "beta");
        if (!(request.beta > 0.0 && request.beta < 1.0))
            refuse("beta", *r.beta, "beta must be between 0 and 1");
    }
    request.stages = read_stages(input.stages, {1, 2});
    return request;
}

TwoPointDesignRequest read_two_point_design(const DesignInput& input) {
    TwoPointDesignRequest request;
    request.model = read_model(input.model, {});
    request.risks = read_risk_points(input.risks);
    request.stages = read_stages(input.stages, {1, 2});
    return request;
}

}  // namespace

Checked<DesignRequest> check_design(const DesignInput& input) {
    return checked([&]() -> DesignRequest {
        if (asks_least_inspection(input)) return read_least_inspection(input);
        return read_two_point_design(input);
    });
}

}  // namespace varnoke::plan
