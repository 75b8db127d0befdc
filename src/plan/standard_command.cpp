// The standard subcommand: the plan of the standard sampling scheme for a lot,
// an inspection level and an AQL, looked up in the compiled-in tables, and
// what that plan really gives: its exact AQL, IQL and UQL and its acceptance
// probability at the AQL.
#include <CLI/CLI.hpp>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "plan/curve.hpp"
#include "plan/percent_text.hpp"
#include "plan/plan_levels.hpp"
#include "plan/population_model.hpp"
#include "plan/standard_lookup.hpp"
#include "plan/subcommand.hpp"

namespace varnoke::plan {

namespace {

namespace std_ = varnoke::plan::standard;

struct StandardLine {
    std::int64_t lot = 0;
    std::string level = "II";
    double aql = 0.0;
    std::string inspection = "normal";
    int stages = 1;
    double yield = 0.95;
    bool finite = false;
    bool json = false;
    bool plan_only = false;
    bool scheme = false;
    bool rules = false;
};

// The plan whose OC is computed. A reduced plan with Re > Ac + 1 accepts
// between the two but reinstates normal inspection; the acceptance that
// keeps reduced inspection is at <= Ac, so the plan evaluated rejects from
// Ac + 1 on (no earlier stage can then reject later than that).
SamplingPlan evaluated_plan(const std_::StandardPlan& plan) {
    SamplingPlan out;
    const std::int64_t last_ac = plan.stages.back().ac;
    for (const std_::StandardStage& s : plan.stages)
        out.stages.push_back({s.n, s.ac, std::min<std::int64_t>(s.re, last_ac + 1)});
    return out;
}

// The plan as the tables print it, in the notation curve reads.
std::string notation(const std_::StandardPlan& plan) {
    const SamplingPlan p = evaluated_plan(plan);
    std::string out;
    for (const Stage& s : p.stages) {
        if (!out.empty()) out += '+';
        out += std::to_string(s.n) + "/" + std::to_string(s.ac) + "/" + std::to_string(s.re);
    }
    return out;
}

std::string printed_criteria(const std_::StandardPlan& plan) {
    std::string out;
    for (std::size_t k = 0; k < plan.stages.size(); ++k) {
        const std_::StandardStage& s = plan.stages[k];
        if (!out.empty()) out += "; ";
        if (plan.stages.size() > 1) out += k == 0 ? "first " : "second ";
        out += "sample " + std::to_string(s.n) + ", Ac " + std::to_string(s.ac) + ", Re " + std::to_string(s.re);
    }
    return out;
}

struct Judged {
    std_::StandardPlan plan;
    std_::Inspection inspection;
    Model model;
    std::optional<QualityLevels> levels;  // none when every unit is inspected in a finite lot
    std::optional<double> pa_at_aql;
};

Judged judge_plan(const StandardLine& line, const std_::StandardPlan& plan, std_::Inspection inspection,
                  std::size_t column) {
    Judged j{plan, inspection, Model{}, std::nullopt, std::nullopt};
    // Above 10 the AQLs are nonconformities per 100 units: the Poisson model.
    if (column > *std_::aql_column(10)) {
        j.model.kind = ModelKind::poisson;
    } else if (line.finite) {
        j.model.kind = ModelKind::hypergeometric;
        j.model.lot = line.lot;
        if (plan.total_sample_size() > line.lot) return j;
    }
    const SamplingPlan p = evaluated_plan(plan);
    j.levels = plan_levels(p, j.model, line.yield, line.yield);
    j.pa_at_aql = evaluate(p, j.model, line.aql).point.pa;
    return j;
}

void write_judged_text(const StandardLine& line, const Judged& j, TextOutput& out) {
    const std_::StandardPlan& plan = j.plan;
    out.print("%s inspection, %s sampling: %s\n", std::string(std_::inspection_name(j.inspection)).c_str(),
              plan.stages.size() > 1 ? "double" : "single", printed_criteria(plan).c_str());
    if (plan.single_instead_of_double)
        out.put("  The double table says: use the corresponding single sampling plan.\n");
    if (plan.arrow_followed || plan.letter_used != plan.code_letter)
        out.print("  An arrow of the table was followed: the plan of code letter %c is used.\n", plan.letter_used);
    if (plan.inspect_all)
        out.print("  The sample is at least the lot of %lld: inspect every unit (100 %% inspection).\n",
                  static_cast<long long>(line.lot));
    if (plan.accept_and_reinstate_normal) {
        const std_::StandardStage& last = plan.stages.back();
        out.print("  With more than %d and fewer than %d nonconforming the lot is accepted, but normal\n"
                  "  inspection is reinstated; the levels count acceptance at <= %d only.\n",
                  last.ac, last.re, last.ac);
    }
    out.print("  Plan for curve: %s\n", notation(plan).c_str());
    if (!j.levels) {
        out.put("  No OC: the lot is inspected whole.\n");
        return;
    }
    out.print("  %s, yield %.2f: AQL %s %%, IQL %s %%, UQL %s %%\n", model_description(j.model).c_str(), line.yield,
              percent_text(j.levels->aql).c_str(), percent_text(j.levels->iql).c_str(),
              percent_text(j.levels->uql).c_str());
    out.print("  Pa at the AQL of %s %%: %.4f\n", percent_text(line.aql).c_str(), *j.pa_at_aql);
}

nlohmann::ordered_json judged_json(const StandardLine& line, const Judged& j) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["code_letter"] = std::string(1, j.plan.code_letter);
    doc["letter_used"] = std::string(1, j.plan.letter_used);
    doc["inspection"] = std::string(std_::inspection_name(j.inspection));
    doc["arrow_followed"] = j.plan.arrow_followed;
    doc["single_instead_of_double"] = j.plan.single_instead_of_double;
    doc["inspect_all"] = j.plan.inspect_all;
    add_model_json(doc, j.model);
    doc["yield"] = line.yield;
    nlohmann::ordered_json printed = nlohmann::ordered_json::array();
    for (const std_::StandardStage& s : j.plan.stages) printed.push_back({{"n", s.n}, {"ac", s.ac}, {"re", s.re}});
    doc["printed_stages"] = printed;
    doc["stages"] = stages_json(evaluated_plan(j.plan));
    if (j.levels) doc["levels"] = levels_json(*j.levels);
    doc["pa_at_aql"] = j.pa_at_aql ? nlohmann::ordered_json(*j.pa_at_aql) : nlohmann::ordered_json(nullptr);
    return doc;
}

int run(const StandardLine& line, TextOutput& out, std::FILE* err) {
    if (line.rules) {
        out.put(std_::switching_rules());
        return 0;
    }
    if (line.lot < 2) return usage_error(err, "--lot: the lot size is a whole number of at least 2");
    const std::optional<std_::Level> level = std_::parse_level(line.level);
    if (!level) return usage_error(err, "--level: one of S-1, S-2, S-3, S-4, I, II, III");
    const std::optional<std::size_t> column = std_::aql_column(line.aql);
    if (!column) return usage_error(err, "--aql: one of the preferred AQLs " + std_::preferred_aqls());
    const std::optional<std_::Inspection> inspection = std_::parse_inspection(line.inspection);
    if (!inspection) return usage_error(err, "--inspection: normal, tightened or reduced");
    if (line.stages != 1 && line.stages != 2) return usage_error(err, "--stages: 1 or 2");
    if (!(line.yield > 0.5 && line.yield < 1)) return usage_error(err, "--yield: a fraction between 0.5 and 1");

    std::vector<std_::Inspection> inspections = {*inspection};
    if (line.scheme) inspections = {std_::Inspection::normal, std_::Inspection::tightened, std_::Inspection::reduced};
    std::vector<Judged> judged;
    for (std_::Inspection i : inspections) {
        const std::optional<std_::StandardPlan> plan = std_::look_up({line.lot, *level, *column, i, line.stages});
        if (!plan) {
            std::fputs("varnoke-plan: the standard's table has no plan here (a fault of the compiled-in table)\n", err);
            return RUN_FAILURE;
        }
        judged.push_back(judge_plan(line, *plan, i, *column));
    }
    if (line.plan_only) {
        out.put(notation(judged.front().plan));
        out.put('\n');
        return 0;
    }
    if (line.json) {
        nlohmann::ordered_json doc;
        if (line.scheme) {
            doc = nlohmann::ordered_json::object();
            doc["code_letter"] = std::string(1, judged.front().plan.code_letter);
            nlohmann::ordered_json all = nlohmann::ordered_json::array();
            for (const Judged& j : judged) all.push_back(judged_json(line, j));
            doc["scheme"] = all;
        } else {
            doc = judged_json(line, judged.front());
        }
        out.put(doc.dump(2));
        out.put('\n');
        return 0;
    }
    out.print("Lot of %lld, inspection level %s, AQL %s: code letter %c (MIL-STD-105E)\n",
              static_cast<long long>(line.lot), std::string(std_::level_name(*level)).c_str(),
              std::string(std_::aql_labels[*column]).c_str(), judged.front().plan.code_letter);
    for (const Judged& j : judged) {
        out.put('\n');
        write_judged_text(line, j, out);
    }
    return 0;
}

}  // namespace

Subcommand register_standard(CLI::App& app) {
    auto line = std::make_shared<StandardLine>();
    CLI::App* command = app.add_subcommand(
        "standard", "The plan of the standard sampling scheme (MIL-STD-105E) for a lot, a level and an AQL");
    command->add_option("--lot", line->lot, "The lot size N (at least 2)")->type_name("N");
    command->add_option("--level", line->level, "Inspection level: S-1..S-4, I, II (default), III")->type_name("L");
    command->add_option("--aql", line->aql, "The AQL, one of the preferred values 0.010 ... 1000")->type_name("A");
    command->add_option("--inspection", line->inspection, "normal (default), tightened or reduced")
        ->type_name("I");
    command->add_option("--stages", line->stages, "1 (single, default) or 2 (double sampling)")->type_name("S");
    command->add_option("--yield", line->yield, "Yield fraction of the levels (0.95)")->type_name("Y");
    command->add_flag("--finite", line->finite, "The hypergeometric model of the lot of N");
    command->add_flag("--json", line->json, "Print one JSON document");
    command->add_flag("--plan-only", line->plan_only, "Print only the plan, in the notation curve reads");
    command->add_flag("--scheme", line->scheme, "Normal, tightened and reduced plans side by side");
    command->add_flag("--rules", line->rules, "Print the switching rules");
    return {command, [line](TextOutput& out, std::FILE* err) { return run(*line, out, err); }};
}

}  // namespace varnoke::plan
