#include "plan/standard.hpp"

#include <algorithm>
#include <stdexcept>

#include "plan/curve.hpp"
#include "plan/percent_text.hpp"
#include "plan/value_text.hpp"

namespace varnoke::plan {

namespace {

namespace std_ = varnoke::plan::standard;

// The plan whose OC is computed. A reduced plan with Re > Ac + 1 accepts
// between the two but reinstates normal inspection; the acceptance that
// keeps reduced inspection is at <= Ac, so the plan evaluated rejects from
// Ac + 1 on (no earlier stage can then reject later than that).
exact::SamplingPlan evaluated_plan(const std_::StandardPlan& plan) {
    exact::SamplingPlan out;
    const std::int64_t last_ac = plan.stages.back().ac;
    for (const std_::StandardStage& s : plan.stages)
        out.stages.push_back({s.n, s.ac, std::min<std::int64_t>(s.re, last_ac + 1)});
    return out;
}

std::string printed_criteria(const std_::StandardPlan& plan) {
    std::string out;
    for (std::size_t k = 0; k < plan.stages.size(); ++k) {
        const std_::StandardStage& s = plan.stages[k];
        if (!out.empty()) out += "; ";
        if (plan.stages.size() > 1) out += k == 0 ? "first " : "second ";
        out +=
            "sample " + std::to_string(s.n) + ", Ac " + std::to_string(s.ac) + ", Re " + std::to_string(s.re);
    }
    return out;
}

JudgedStandardPlan judge_plan(const StandardQuery& query, const std_::StandardPlan& plan,
                              std_::Inspection inspection) {
    JudgedStandardPlan j{plan, inspection, exact::Model{}, std::nullopt, std::nullopt};
    // Above 10 the AQLs are nonconformities per 100 units: the Poisson model.
    if (query.aql_column > *std_::aql_column(10)) {
        j.model.kind = exact::ModelKind::poisson;
    } else if (query.finite) {
        j.model.kind = exact::ModelKind::hypergeometric;
        j.model.lot = query.lot;
        if (plan.total_sample_size() > query.lot) return j;
    }
    const exact::SamplingPlan p = evaluated_plan(plan);
    j.levels = plan_levels(p, j.model, query.yield, query.yield);
    j.pa_at_aql = evaluate(p, j.model, query.aql).point.pa;
    return j;
}

void write_judged_text(const StandardQuery& query, const JudgedStandardPlan& j, TextOutput& out) {
    const std_::StandardPlan& plan = j.plan;
    out.print("%s inspection, %s sampling: %s\n", std::string(std_::inspection_name(j.inspection)).c_str(),
              plan.stages.size() > 1 ? "double" : "single", printed_criteria(plan).c_str());
    if (plan.single_instead_of_double)
        out.put("  The double table says: use the corresponding single sampling plan.\n");
    if (plan.arrow_followed || plan.letter_used != plan.code_letter)
        out.print("  An arrow of the table was followed: the plan of code letter %c is used.\n",
                  plan.letter_used);
    if (plan.inspect_all)
        out.print("  The sample is at least the lot of %lld: inspect every unit (100 %% inspection).\n",
                  static_cast<long long>(query.lot));
    if (plan.accept_and_reinstate_normal) {
        const std_::StandardStage& last = plan.stages.back();
        out.print(
            "  With more than %d and fewer than %d nonconforming the lot is accepted, but normal\n"
            "  inspection is reinstated; the levels count acceptance at <= %d only.\n",
            last.ac, last.re, last.ac);
    }
    out.print("  Plan for curve: %s\n", standard_plan_notation(plan).c_str());
    if (!j.levels) {
        out.put("  No OC: the lot is inspected whole.\n");
        return;
    }
    out.print("  %s, yield %.2f: AQL %s %%, IQL %s %%, UQL %s %%\n", model_description(j.model).c_str(),
              query.yield, percent_text(j.levels->aql).c_str(), percent_text(j.levels->iql).c_str(),
              percent_text(j.levels->uql).c_str());
    out.print("  Pa at the AQL of %s %%: %.4f\n", percent_text(query.aql).c_str(), *j.pa_at_aql);
}

nlohmann::ordered_json judged_json(const StandardQuery& query, const JudgedStandardPlan& j) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["code_letter"] = std::string(1, j.plan.code_letter);
    doc["letter_used"] = std::string(1, j.plan.letter_used);
    doc["inspection"] = std::string(std_::inspection_name(j.inspection));
    doc["arrow_followed"] = j.plan.arrow_followed;
    doc["single_instead_of_double"] = j.plan.single_instead_of_double;
    doc["inspect_all"] = j.plan.inspect_all;
    add_model_json(doc, j.model);
    doc["yield"] = query.yield;
    nlohmann::ordered_json printed = nlohmann::ordered_json::array();
    for (const std_::StandardStage& s : j.plan.stages)
        printed.push_back({{"n", s.n}, {"ac", s.ac}, {"re", s.re}});
    doc["printed_stages"] = printed;
    doc["stages"] = stages_json(evaluated_plan(j.plan));
    if (j.levels) doc["levels"] = levels_json(*j.levels);
    doc["pa_at_aql"] = j.pa_at_aql ? nlohmann::ordered_json(*j.pa_at_aql) : nlohmann::ordered_json(nullptr);
    return doc;
}

}  // namespace

Checked<StandardQuery> check_standard(const StandardInput& input) {
    try {
        StandardQuery query;
        const std::string lot_rule = "the lot size is a whole number of at least 2";
        if (!input.lot) refuse("lot", "", lot_rule);
        query.lot = read_count(*input.lot, "lot", "lot size");
        if (query.lot < 2) refuse("lot", *input.lot, lot_rule);
        if (input.level) {
            const std::optional<std_::Level> level = std_::parse_level(*input.level);
            if (!level) refuse("level", *input.level, "one of S-1, S-2, S-3, S-4, I, II, III");
            query.level = *level;
        }
        const std::string aql_rule = "one of the preferred AQLs " + std_::preferred_aqls();
        if (!input.aql) refuse("aql", "", aql_rule);
        query.aql = read_real(*input.aql, "aql");
        const std::optional<std::size_t> column = std_::aql_column(query.aql);
        if (!column) refuse("aql", *input.aql, aql_rule);
        query.aql_column = *column;
        if (input.inspection) {
            const std::optional<std_::Inspection> inspection = std_::parse_inspection(*input.inspection);
            if (!inspection) refuse("inspection", *input.inspection, "normal, tightened or reduced");
            query.inspection = *inspection;
        }
        if (input.stages) {
            const std::int64_t stages = read_count(*input.stages, "stages", "the number of stages");
            if (stages != 1 && stages != 2) refuse("stages", *input.stages, "1 or 2");
            query.stages = static_cast<int>(stages);
        }
        if (input.yield) {
            query.yield = read_real(*input.yield, "yield");
            if (!(query.yield > 0.5 && query.yield < 1))
                refuse("yield", *input.yield, "a fraction between 0.5 and 1");
        }
        query.finite = input.finite;
        query.scheme = input.scheme;
        return query;
    } catch (const RequestFailure& failure) {
        return failure.error;
    }
}

std::optional<std::vector<JudgedStandardPlan>> judge_standard(const StandardQuery& query) {
    std::vector<std_::Inspection> inspections = {query.inspection};
    if (query.scheme)
        inspections = {std_::Inspection::normal, std_::Inspection::tightened, std_::Inspection::reduced};
    std::vector<JudgedStandardPlan> judged;
    for (std_::Inspection i : inspections) {
        const std::optional<std_::StandardPlan> plan =
            std_::look_up({query.lot, query.level, query.aql_column, i, query.stages});
        if (!plan) return std::nullopt;
        judged.push_back(judge_plan(query, *plan, i));
    }
    return judged;
}

std::string standard_plan_notation(const std_::StandardPlan& plan) {
    const exact::SamplingPlan p = evaluated_plan(plan);
    std::string out;
    for (const exact::Stage& s : p.stages) {
        if (!out.empty()) out += '+';
        out += std::to_string(s.n) + "/" + std::to_string(s.ac) + "/" + std::to_string(s.re);
    }
    return out;
}

nlohmann::ordered_json standard_document(const StandardQuery& query,
                                         const std::vector<JudgedStandardPlan>& plans) {
    if (!query.scheme) return judged_json(query, plans.front());
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["code_letter"] = std::string(1, plans.front().plan.code_letter);
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const JudgedStandardPlan& j : plans)
        all.push_back(judged_json(query, j));
    doc["scheme"] = all;
    return doc;
}

nlohmann::ordered_json standard_document(const StandardQuery& query) {
    const std::optional<std::vector<JudgedStandardPlan>> plans = judge_standard(query);
    if (!plans)
        throw std::runtime_error("the standard's table has no plan here (a fault of the compiled-in table)");
    return standard_document(query, *plans);
}

void write_standard_text(const StandardQuery& query, const std::vector<JudgedStandardPlan>& plans,
                         TextOutput& out) {
    out.print("Lot of %lld, inspection level %s, AQL %s: code letter %c (MIL-STD-105E)\n",
              static_cast<long long>(query.lot), std::string(std_::level_name(query.level)).c_str(),
              std::string(std_::aql_labels[query.aql_column]).c_str(), plans.front().plan.code_letter);
    for (const JudgedStandardPlan& j : plans) {
        out.put('\n');
        write_judged_text(query, j, out);
    }
}

}  // namespace varnoke::plan
