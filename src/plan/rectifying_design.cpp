#include "plan/rectifying_design.hpp"

#include "plan/curve.hpp"
#include "plan/percent_text.hpp"
#include "numerics/exact/attributes/stage_count.hpp"
#include "plan/value_text.hpp"

namespace varnoke::plan {

namespace {

double read_percent(const std::string& text, const std::string& parameter, const char* what) {
    require_value(text, parameter);
    const double value = read_real(text, parameter);
    if (!(value > 0.0 && value < 100.0))
        refuse(parameter, text, std::string(what) + " must be above 0 and below 100 percent");
    return value;
}

}  // namespace

bool asks_least_inspection(const InspectionDesignInput& input) {
    return input.ltpd || input.aoql || input.process_average || input.lot_size;
}

std::optional<std::int64_t> read_rectifying_lot(const ModelInput& model,
                                                const std::optional<std::string>& lot_size,
                                                const std::vector<NamedPlan>& plans) {
    if (lot_size && model.lot) refuse("lot-size", *lot_size, "--lot and --lot-size exclude each other");
    if (!lot_size) {
        if (!model.lot) return std::nullopt;
        return read_model(model, plans).lot;
    }
    require_value(*lot_size, "lot-size");
    const std::int64_t lot = read_count(*lot_size, "lot-size", "lot size");
    if (lot < 1) refuse("lot-size", *lot_size, "the lot size must be at least 1");
    for (const NamedPlan& plan : plans) {
        const std::int64_t total = exact::cumulative_sample_size(plan.plan);
        if (total > lot)
            refuse("lot-size", *lot_size,
                   "plan " + plan.label + " takes " + std::to_string(total) + " units, more than the lot");
    }
    return lot;
}

Checked<InspectionDesignQuery> check_inspection_design(const InspectionDesignInput& input) {
    try {
        InspectionDesignQuery query;
        query.model = read_model(input.model, {});
        const std::optional<std::int64_t> lot = read_rectifying_lot(input.model, input.lot_size, {});
        if (input.ltpd && input.aoql) refuse("aoql", *input.aoql, "--ltpd and --aoql exclude each other");
        if (!input.ltpd && !input.aoql)
            refuse("ltpd", "", "a plan of least inspection needs --ltpd P or --aoql A");
        if (!lot) refuse("lot", "", "a plan of least inspection needs the lot size: --lot N or --lot-size N");
        if (!input.process_average)
            refuse("process-average", "", "a plan of least inspection needs --process-average P");
        if (lot > exact::StageCount::MAX_LOT)
            refuse("lot", std::to_string(*lot), "lots are held below 2^30 units");
        query.lot = *lot;
        require_value(*input.process_average, "process-average");
        query.process_average_percent = read_real(*input.process_average, "process-average");
        if (!(query.process_average_percent >= 0.0 && query.process_average_percent < 100.0))
            refuse("process-average", *input.process_average,
                   "the process average must be 0 to below 100 percent");
        if (input.ltpd) {
            query.ltpd_percent = read_percent(*input.ltpd, "ltpd", "the LTPD");
            if (!(*query.ltpd_percent > query.process_average_percent))
                refuse("ltpd", *input.ltpd, "the LTPD must be above the process average");
        } else {
            query.aoql_percent = read_percent(*input.aoql, "aoql", "the AOQL");
        }
        if (input.beta) {
            if (!input.ltpd) refuse("beta", *input.beta, "--beta goes with --ltpd");
            require_value(*input.beta, "beta");
            query.beta = read_real(*input.beta, "beta");
            if (!(query.beta > 0.0 && query.beta < 1.0))
                refuse("beta", *input.beta, "beta must be between 0 and 1");
        }
        if (input.stages) {
            const std::int64_t stages = read_count(*input.stages, "stages", "the number of stages");
            if (stages != 1 && stages != 2)
                refuse("stages", *input.stages, "plans of 1 or 2 stages are designed");
            query.stages = static_cast<std::size_t>(stages);
        }
        return query;
    } catch (const RequestFailure& failure) {
        return failure.error;
    }
}

InspectionDesignResult design_least_inspection(const InspectionDesignQuery& query) {
    const exact::InspectionDesignRequest request{query.model.kind, query.lot,
                                                 query.process_average_percent / 100.0, query.stages};
    InspectionDesignResult result;
    result.design = query.ltpd_percent
                        ? exact::least_inspection_for_ltpd(request, *query.ltpd_percent / 100.0, query.beta)
                        : exact::least_inspection_for_aoql(request, query.aoql_percent / 100.0);
    if (result.design.status == exact::InspectionDesignStatus::found)
        result.label = plan_label(result.design.plan);
    return result;
}

nlohmann::ordered_json inspection_design_document(const InspectionDesignQuery& query,
                                                  const InspectionDesignResult& result) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_model_json(document, query.model);
    document["lot_size"] = query.lot;
    document["process_average"] = query.process_average_percent;
    if (query.ltpd_percent) {
        document["ltpd"] = *query.ltpd_percent;
        document["beta"] = query.beta;
    } else {
        document["aoql_limit"] = query.aoql_percent;
    }
    document["stages"] = query.stages;
    const exact::InspectionDesign& d = result.design;
    if (d.status != exact::InspectionDesignStatus::found) {
        document["plans"] = nlohmann::ordered_json::array();
        document["refusal"] = d.problem;
        return document;
    }
    nlohmann::ordered_json plan = {{"label", result.label}, {"stages", stages_json(d.plan)}};
    plan["ati"] = d.ati;
    plan["pa_at_process_average"] = d.pa_at_average;
    if (query.ltpd_percent) plan["pa_at_ltpd"] = d.pa_at_ltpd;
    nlohmann::ordered_json aoql = {{"percent", 100.0 * d.aoql.aoql}, {"at", 100.0 * d.aoql.quality}};
    if (d.aoql.defectives >= 0) aoql["defectives"] = d.aoql.defectives;
    plan["aoql"] = aoql;
    document["plans"] = nlohmann::ordered_json::array({plan});
    return document;
}

void write_inspection_design_text(const InspectionDesignQuery& query, const InspectionDesignResult& result,
                                  TextOutput& out) {
    const exact::InspectionDesign& d = result.design;
    out.print("%s\n", model_description(query.model).c_str());
    out.print(
        "Rectifying inspection of lots of N = %lld units (rejected lots inspected 100 %%), process average "
        "%s %%\n",
        static_cast<long long>(query.lot), percent_text(query.process_average_percent).c_str());
    if (query.ltpd_percent)
        out.print("Requirement: Pa at the LTPD %s %% at most %g\n", percent_text(*query.ltpd_percent).c_str(),
                  query.beta);
    else
        out.print("Requirement: AOQL at most %s %%\n", percent_text(query.aoql_percent).c_str());
    out.print("Plan of least inspection%s: %s\n", d.plan.stages.size() > 1 ? " (double, n2 = 2 n1)" : "",
              result.label.c_str());
    out.print("ATI at the process average: %.3f units (Pa there %.6f)\n", d.ati, d.pa_at_average);
    if (query.ltpd_percent) out.print("Pa at the LTPD: %.6f\n", d.pa_at_ltpd);
    out.print("AOQL: %s %% at %s %%", percent_text(100.0 * d.aoql.aoql).c_str(),
              percent_text(100.0 * d.aoql.quality).c_str());
    if (d.aoql.defectives >= 0) out.print(" (D=%lld)", static_cast<long long>(d.aoql.defectives));
    out.put('\n');
}

}  // namespace varnoke::plan
