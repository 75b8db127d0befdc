#include "plan/requests/design_request.hpp"

#include "plan/requests/stages.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

namespace {

// The page's one field for the lot size of least inspection, whichever
// option it stands for.
constexpr const char* LOT_FIELD = "lot-size";
constexpr const char* LTPD_FIELD = "ltpd";

bool asks_least_inspection(const DesignInput& input) {
    return input.aoql || input.process_average || input.lot_size || (input.risks.ltpd && !input.risks.aql);
}

void add(std::vector<TypedOption>& options, const char* name, const std::optional<std::string>& value) {
    if (value) options.push_back({name, *value});
}

LeastInspectionRequest read_least_inspection(const DesignInput& input) {
    const RiskInput& r = input.risks;
    for (const auto& [name, value] : {std::pair{"aql", r.aql}, {"yield", r.yield}, {"alpha", r.alpha}}) {
        if (value)
            refuse(name, *value, "a plan of least inspection takes no --" + std::string(name),
                   {"", "a plan of least inspection has no " + std::string(name)});
    }
    const std::optional<TypedOption> ltpd = on_page_field(LTPD_FIELD, [&] { return consumer_point(r); });
    LeastInspectionRequest request;
    request.model = on_page_field(LOT_FIELD, [&] { return read_model(input.model, {}); });
    const std::optional<std::int64_t> lot =
        on_page_field(LOT_FIELD, [&] { return read_rectifying_lot(input.model, input.lot_size, {}); });
    if (ltpd && input.aoql)
        refuse("aoql", *input.aoql, "--" + ltpd->name + " and --aoql exclude each other",
               {"", "an RQL / LTPD and an AOQL exclude each other: give one of them"});
    if (!ltpd && !input.aoql)
        refuse("ltpd", "", "a plan of least inspection needs --ltpd P or --aoql A",
               {LTPD_FIELD, "give the RQL / LTPD, or an AOQL"});
    if (!lot)
        refuse("lot", "", "a plan of least inspection needs the lot size: --lot N or --lot-size N",
               {LOT_FIELD, "give the lot size N"});
    if (!input.process_average)
        refuse("process-average", "", "a plan of least inspection needs --process-average P",
               {"", "give the process average, in percent"});
    request.lot = *lot;
    request.process_average_percent = read_percent_value(*input.process_average, "process-average");
    if (!(request.process_average_percent >= 0.0 && request.process_average_percent < 100.0))
        refuse("process-average", *input.process_average,
               "the process average must be 0 to below 100 percent",
               {"", "give a process average of 0 to below 100 percent"});
    if (ltpd) {
        request.ltpd_percent =
            on_page_field(LTPD_FIELD, [&] { return read_percent(ltpd->value, ltpd->name); });
        if (!(*request.ltpd_percent > request.process_average_percent))
            refuse(ltpd->name, ltpd->value, "the LTPD must be above the process average",
                   {LTPD_FIELD, "the RQL / LTPD must be above the process average (" +
                                    number_text(request.process_average_percent) + " %)"});
    } else {
        request.aoql_percent = read_percent(*input.aoql, "aoql");
    }
    if (r.beta) {
        if (!ltpd)
            refuse("beta", *r.beta, "--beta goes with --ltpd",
                   {"", "\u03b2 goes with an RQL / LTPD: leave it empty for an AOQL"});
        request.beta = read_real(*r.beta, "beta");
        if (!(request.beta > 0.0 && request.beta < 1.0))
            refuse("beta", *r.beta, "beta must be between 0 and 1",
                   {"", "give a \u03b2 above 0 and below 1"});
    }
    request.stages = read_stages(input.stages, {1, 2});
    request.advice = percent_advice("varnoke-plan design", {}, typed_options(input),
                                    {"uql", "rql", "ltpd", "aoql", "process-average"});
    return request;
}

TwoPointDesignRequest read_two_point_design(const DesignInput& input) {
    TwoPointDesignRequest request;
    request.model = read_model(input.model, {});
    request.risks = read_risk_points(input.risks);
    request.stages = read_stages(input.stages, {1, 2});
    request.advice =
        percent_advice("varnoke-plan design", {}, typed_options(input), {"aql", "uql", "rql", "ltpd"});
    return request;
}

}  // namespace

std::vector<TypedOption> typed_options(const DesignInput& input) {
    std::vector<TypedOption> options;
    add(options, "lot", input.model.lot);
    if (input.model.poisson) options.push_back({"poisson", ""});
    add(options, "aql", input.risks.aql);
    add(options, "uql", input.risks.uql);
    add(options, "rql", input.risks.rql);
    add(options, "ltpd", input.risks.ltpd);
    add(options, "yield", input.risks.yield);
    add(options, "alpha", input.risks.alpha);
    add(options, "beta", input.risks.beta);
    add(options, "aoql", input.aoql);
    add(options, "process-average", input.process_average);
    add(options, "lot-size", input.lot_size);
    add(options, "stages", input.stages);
    return options;
}

Checked<DesignRequest> check_design(const DesignInput& input) {
    return checked([&]() -> DesignRequest {
        if (asks_least_inspection(input)) return read_least_inspection(input);
        return read_two_point_design(input);
    });
}

}  // namespace varnoke::plan
