#include "plan/output/standard_text.hpp"

#include <cstdio>
#include <string>

#include "plan/output/note_text.hpp"
#include "plan/output/model_text.hpp"
#include "plan/output/percent_text.hpp"
#include "plan/requests/plan_notation.hpp"

namespace varnoke::plan {

namespace {

std::string printed_criteria(const standard::StandardPlan& plan) {
    std::string out;
    for (std::size_t k = 0; k < plan.stages.size(); ++k) {
        const standard::StandardStage& s = plan.stages[k];
        if (!out.empty()) out += "; ";
        if (plan.stages.size() > 1) out += k == 0 ? "first " : "second ";
        out +=
            "sample " + std::to_string(s.n) + ", Ac " + std::to_string(s.ac) + ", Re " + std::to_string(s.re);
    }
    return out;
}

std::string acceptance_text(int ac) {
    return ac == standard::NO_ACCEPTANCE ? "#" : std::to_string(ac);
}

// A multiple plan as the table prints it: the samples, then the cumulative
// acceptance and rejection numbers of each stage in columns.
void write_multiple_criteria(const standard::StandardPlan& plan, TextOutput& out) {
    std::string sizes, acs, res;
    std::int64_t cumulative = 0;
    for (const standard::StandardStage& s : plan.stages) {
        cumulative += s.n;
        char cell[3][24];
        std::snprintf(cell[0], sizeof cell[0], "%6lld", static_cast<long long>(cumulative));
        std::snprintf(cell[1], sizeof cell[1], "%6s", acceptance_text(s.ac).c_str());
        std::snprintf(cell[2], sizeof cell[2], "%6d", s.re);
        sizes += cell[0];
        acs += cell[1];
        res += cell[2];
    }
    out.print("  cumulative sample%s\n", sizes.c_str());
    out.print("  Ac (cumulative)  %s\n", acs.c_str());
    out.print("  Re (cumulative)  %s\n", res.c_str());
    bool no_acceptance = false;
    for (const standard::StandardStage& s : plan.stages)
        no_acceptance = no_acceptance || s.ac == standard::NO_ACCEPTANCE;
    if (no_acceptance) out.put("  # = the lot cannot be accepted at that stage.\n");
}

void write_judged_text(const StandardRequest& request, const JudgedStandardPlan& j, TextOutput& out) {
    const standard::StandardPlan& plan = j.plan;
    const std::string inspection(standard::inspection_name(j.inspection));
    if (plan.stages.size() > 2) {
        out.print("%s inspection, multiple sampling: %zu samples of %lld\n", inspection.c_str(),
                  plan.stages.size(), static_cast<long long>(plan.stages.front().n));
        write_multiple_criteria(plan, out);
    } else {
        out.print("%s inspection, %s sampling: %s\n", inspection.c_str(),
                  plan.stages.size() > 1 ? "double" : "single", printed_criteria(plan).c_str());
    }
    for (const std::string& note : standard_plan_notes(request, j))
        write_note(note, out);
    out.print("  Plan for curve: %s\n", plan_notation(evaluated_plan(plan)).c_str());
    if (!j.levels) {
        out.put("  No OC: the lot is inspected whole.\n");
        return;
    }
    // The standard's AQL is on this screen: the plan's levels are named by
    // their probabilities.
    const char* unit = quality_suffix(j.model);
    out.print("  %s\n", model_description(j.model).c_str());
    out.print("  Quality at Pa = %.6g: %s%s, at Pa = 0.5 (IQL): %s%s, at Pa = %.6g: %s%s\n", request.yield,
              percent_text(j.levels->aql).c_str(), unit, percent_text(j.levels->iql).c_str(), unit,
              1.0 - request.yield, percent_text(j.levels->uql).c_str(), unit);
    out.print("  Pa at the AQL of %s%s: %.4f\n", percent_text(request.aql).c_str(), unit, *j.pa_at_aql);
}

}  // namespace

std::vector<std::string> standard_plan_notes(const StandardRequest& request, const JudgedStandardPlan& j) {
    const standard::StandardPlan& plan = j.plan;
    std::vector<std::string> notes;
    if (plan.single_instead_of_double)
        notes.push_back("The double table says: use the corresponding single sampling plan.");
    if (plan.single_instead_of_multiple)
        notes.push_back("The multiple table says: use the corresponding single sampling plan.");
    if (plan.double_instead_of_multiple)
        notes.push_back("The multiple table says: use the corresponding double sampling plan.");
    if (plan.arrow_followed || plan.letter_used != plan.code_letter)
        notes.push_back(std::string("An arrow of the table was followed: the plan of code letter ") +
                        plan.letter_used + " is used.");
    if (plan.inspect_all)
        notes.push_back("The sample is at least the lot of " + std::to_string(request.lot) +
                        ": inspect every unit (100 % inspection).");
    if (plan.accept_and_reinstate_normal) {
        const standard::StandardStage& last = plan.stages.back();
        notes.push_back("With more than " + std::to_string(last.ac) + " and fewer than " +
                        std::to_string(last.re) +
                        " nonconforming the lot is accepted, but normal inspection is reinstated; the levels "
                        "count acceptance at <= " +
                        std::to_string(last.ac) + " only.");
    }
    return notes;
}

void write_standard_text(const StandardRequest& request, const std::vector<JudgedStandardPlan>& plans,
                         TextOutput& out) {
    out.print("Lot of %lld, inspection level %s, AQL %s: code letter %c (MIL-STD-105E)\n",
              static_cast<long long>(request.lot), std::string(standard::level_name(request.level)).c_str(),
              std::string(standard::aql_labels[request.aql_column]).c_str(), plans.front().plan.code_letter);
    for (const JudgedStandardPlan& j : plans) {
        out.put('\n');
        write_judged_text(request, j, out);
    }
}

}  // namespace varnoke::plan
