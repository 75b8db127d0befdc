#include "plan/design.hpp"

#include "numerics/exact/attributes/search/plan_search.hpp"
#include "plan/value_text.hpp"

namespace varnoke::plan {

Checked<DesignQuery> check_design(const DesignInput& input) {
    try {
        DesignQuery query;
        query.model = read_model(input.model, {});
        query.risks = read_risk_points(input.risks);
        if (input.stages) {
            const std::int64_t stages = read_count(*input.stages, "stages", "the number of stages");
            if (stages != 1 && stages != 2)
                refuse("stages", *input.stages, "plans of 1 or 2 stages are designed");
            query.stages = static_cast<int>(stages);
        }
        return query;
    } catch (const RequestFailure& failure) {
        return failure.error;
    }
}

DesignResult design(const DesignQuery& query, NumericsNotes& notes) {
    exact::DesignRequest request;
    request.p1 = query.risks.aql_percent / 100.0;
    request.p2 = query.risks.uql_percent / 100.0;
    request.alpha = query.risks.alpha;
    request.beta = query.risks.beta;
    request.model = query.model;
    request.stages = query.stages;
    const exact::Design found = exact::design_plan(request);
    DesignResult result;
    if (found.status != exact::DesignStatus::found) {
        result.refusal = exact::design_refusal(found.status);
        return result;
    }
    const exact::SamplingPlan& plan = found.plan;
    result.plan = NamedPlan{plan, plan_label(plan)};
    result.judgement = judge(*result.plan, query.model, query.risks, notes);
    return result;
}

nlohmann::ordered_json design_document(const DesignQuery& query, const DesignResult& result) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    add_risk_json(document, query.model, query.risks);
    document["stages"] = query.stages;
    if (!result.plan) {
        document["plans"] = nlohmann::ordered_json::array();
        document["refusal"] = result.refusal;
        return document;
    }
    document["plans"] = nlohmann::ordered_json::array({judged_plan_json(*result.plan, result.judgement)});
    document["pa_at_aql"] = result.judgement.at_aql.point.pa;
    document["pa_at_uql"] = result.judgement.at_uql.point.pa;
    return document;
}

nlohmann::ordered_json design_document(const DesignQuery& query, NumericsNotes& notes) {
    return design_document(query, design(query, notes));
}

void write_design_text(const DesignQuery& query, const DesignResult& result, TextOutput& out) {
    const NamedPlan& plan = *result.plan;
    out.print("%s\n", model_description(query.model).c_str());
    if (plan.plan.stages.size() == 1) {
        out.print("Smallest plan: %s (rejection number re = %lld)\n", plan.label.c_str(),
                  static_cast<long long>(plan.plan.stages[0].re));
    } else {
        out.print("Smallest double plan: %s (n/ac/re of each stage, cumulative numbers)\n",
                  plan.label.c_str());
    }
    write_judgement_text(plan, query.model, query.risks, result.judgement, out);
}

}  // namespace varnoke::plan
