#include "plan/requests/assess_request.hpp"

#include "plan/requests/work_limit.hpp"

namespace varnoke::plan {

Checked<AssessRequest> check_assess(const AssessInput& input) {
    return checked([&] {
        AssessRequest request;
        request.plan = read_one_plan(input.plan, plan_rules_model(input.model));
        request.model = read_model(input.model, {request.plan});
        request.risks = read_risk_points(input.risks);
        // The two points and the three levels.
        refuse_work_beyond_limit({request.plan}, request.model,
                                 [](const NamedPlan&) { return 2 + LEVEL_OC_EVALUATIONS; });
        std::vector<TypedOption> options;
        if (input.model.lot) options.push_back({"lot", *input.model.lot});
        if (input.model.poisson) options.push_back({"poisson", ""});
        for (const auto& [name, value] : {std::pair{"aql", &input.risks.aql},
                                          {"uql", &input.risks.uql},
                                          {"rql", &input.risks.rql},
                                          {"ltpd", &input.risks.ltpd},
                                          {"yield", &input.risks.yield},
                                          {"alpha", &input.risks.alpha},
                                          {"beta", &input.risks.beta}}) {
            if (*value) options.push_back({name, **value});
        }
        request.advice =
            percent_advice("varnoke-plan assess", input.plan, options, {"aql", "uql", "rql", "ltpd"});
        return request;
    });
}

}  // namespace varnoke::plan
