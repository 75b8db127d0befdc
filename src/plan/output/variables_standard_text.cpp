#include "plan/output/variables_standard_text.hpp"

#include <cstdio>

#include "plan/output/note_text.hpp"
#include "plan/output/percent_text.hpp"

namespace varnoke::plan {

namespace {

using standard::VariablesSigma;

std::string spread_name(const VariablesStandardRequest& request) {
    return request.sigma == VariablesSigma::known ? "sigma" : "s";
}

// Six significant digits, for constants computed rather than printed.
std::string significant(double value, int digits = 6) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

std::string k_text(const JudgedVariablesPlan& j) {
    return j.k_computed ? significant(j.k) : variables_constant_text(j.k);
}

std::string m_text(const JudgedVariablesPlan& j) {
    return (j.m_computed ? significant(j.m_percent, 4) : variables_constant_text(j.m_percent)) + " %";
}

std::string table_of(std::string_view name) {
    return name.empty() ? std::string() : " (" + std::string(name) + ")";
}

void write_judged_text(const VariablesStandardRequest& request, const JudgedVariablesPlan& j,
                       TextOutput& out) {
    const std::string inspection(standard::variables_inspection_name(j.inspection));
    const bool by_m = request.form == standard::VariablesForm::m;
    const std::string s = spread_name(request);
    out.print("%s inspection, %s, Form %d%s: sample %lld, %s %s\n", inspection.c_str(),
              request.limits == 2 ? "two limits" : "one limit", by_m ? 2 : 1,
              table_of(by_m ? j.plan.m_table : j.plan.k_table).c_str(), static_cast<long long>(j.plan.n),
              by_m ? "M" : "k", by_m ? m_text(j).c_str() : k_text(j).c_str());
    if (request.limits == 2) {
        write_note("Accept the lot when the estimates of the percent below L and above U add up to at most " +
                       m_text(j) + ".",
                   out);
    } else if (by_m) {
        write_note("Accept the lot when the estimate of the percent beyond the limit is at most " +
                       m_text(j) + "; the same plan in Form 1" + table_of(j.plan.k_table) + ": k " +
                       k_text(j) + ".",
                   out);
    } else {
        write_note("Accept the lot when (U - mean)/" + s + " >= " + k_text(j) +
                       " (upper limit) or (mean - L)/" + s + " >= " + k_text(j) +
                       " (lower limit); the same plan in Form 2" + table_of(j.plan.m_table) + ": M " +
                       m_text(j) + ".",
                   out);
    }
    for (const std::string& note : variables_standard_notes(request, j))
        write_note(note, out);
    out.print("  Plan for variables curve: %s\n", variables_plan_arguments(request, j).c_str());
    if (j.msd)
        write_note("Maximum standard deviation (MSD): " + significant(*j.msd, 4) + " (U - L); with " + s +
                       " above it no lot is accepted.",
                   out);
    out.print("  Percent nonconforming at Pa = %.6g: %s %%, at Pa = 0.5 (IQL): %s %%, at Pa = %.6g: %s %%\n",
              request.yield, percent_text(j.levels.aql).c_str(), percent_text(j.levels.iql).c_str(),
              1.0 - request.yield, percent_text(j.levels.uql).c_str());
    out.print("  Pa at the AQL of %s %%: %.4f\n", percent_text(request.aql).c_str(), j.pa_at_aql);
}

// The AQL as the table of the request's inspection heads its column.
std::string aql_label(const VariablesStandardRequest& request) {
    const standard::VariablesInspection inspection =
        request.scheme ? standard::VariablesInspection::normal : request.inspection;
    return standard::variables_aql_label(request.edition, request.sigma, inspection, request.aql)
        .value_or(percent_text(request.aql));
}

}  // namespace

std::vector<std::string> variables_standard_notes(const VariablesStandardRequest& request,
                                                  const JudgedVariablesPlan& j) {
    std::vector<std::string> notes;
    const std::string n = std::to_string(j.plan.n);
    if (j.plan.arrow_followed)
        notes.push_back(std::string("An arrow of the table was followed: the plan of code letter ") +
                        j.plan.letter_used + " is used, with its sample of " + n + ".");
    if (j.k_computed)
        notes.push_back(
            "The data has no k for this plan: it is computed from the table's M through the "
            "minimum-variance unbiased estimate (the k whose estimate is M).");
    if (j.m_computed)
        notes.push_back(
            "The data has no M for this plan: it is computed from the table's k through the "
            "minimum-variance unbiased estimate (the estimate at Q = k).");
    if (request.form == standard::VariablesForm::m && request.limits == 1 && !j.m_computed && !j.k_computed)
        notes.push_back("The OC is the M-method's, the k-method's at the k whose estimate is M: " +
                        significant(j.oc.plan.k) + ".");
    if (request.limits == 2) notes.push_back("The OC is that of a process centred between the limits.");
    if (j.plan.inspect_all)
        notes.push_back("The sample is at least the lot of " + std::to_string(request.lot) +
                        ": inspect every unit (100 % inspection).");
    return notes;
}

void write_variables_standard_text(const VariablesStandardRequest& request,
                                   const std::vector<JudgedVariablesPlan>& plans, TextOutput& out) {
    const std::string level = standard::variables_levels(request.edition)[request.level];
    out.print("Lot of %lld, inspection level %s, AQL %s %%: code letter %c (%s, variability %s%s)\n",
              static_cast<long long>(request.lot), level.c_str(), aql_label(request).c_str(),
              plans.front().plan.code_letter,
              std::string(standard::variables_edition_name(request.edition)).c_str(),
              request.sigma == VariablesSigma::known ? "known" : "unknown",
              request.sigma == VariablesSigma::known ? "" : ", standard deviation method");
    for (const JudgedVariablesPlan& j : plans) {
        out.put('\n');
        write_judged_text(request, j, out);
    }
}

}  // namespace varnoke::plan
