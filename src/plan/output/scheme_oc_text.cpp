#include "plan/output/scheme_oc_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "plan/output/model_text.hpp"
#include "plan/output/percent_text.hpp"
#include "plan/requests/plan_notation.hpp"

namespace varnoke::plan {

namespace {

const char* sampling_name(int stages) {
    return stages == 1 ? "single" : stages == 2 ? "double" : "multiple";
}

void write_plan_line(const char* name, const JudgedStandardPlan& j, TextOutput& out) {
    const standard::StandardPlan& plan = j.plan;
    std::string note;
    if (plan.letter_used != plan.code_letter) note += ", code letter " + std::string(1, plan.letter_used);
    if (plan.single_instead_of_double || plan.single_instead_of_multiple) note += ", the single plan";
    if (plan.double_instead_of_multiple) note += ", the double plan";
    out.print("  %-10s %s%s\n", name, plan_notation(evaluated_plan(plan)).c_str(), note.c_str());
}

// "1.2e+31" for the lots until discontinuation, which grow without bound as
// the quality gets better; "never" where there is no end.
std::string lots_text(double lots) {
    if (std::isinf(lots)) return "never";
    char text[32];
    std::snprintf(text, sizeof text, lots < 1e6 ? "%.1f" : "%.3g", lots);
    return text;
}

void write_levels(const char* name, const PercentLevels& l, const exact::Model& model, TextOutput& out) {
    const char* unit = quality_suffix(model);
    out.print("  %-10s AQL %s%s, IQL %s%s, UQL %s%s\n", name, percent_text(l.aql).c_str(), unit,
              percent_text(l.iql).c_str(), unit, percent_text(l.uql).c_str(), unit);
}

void write_table(const SchemeOcResult& result, TextOutput& out) {
    int decimals = 0;
    for (const SchemeOcRow& row : result.rows)
        decimals = std::max(decimals, percent_decimals(row.percent));
    int width = 7;  // "percent"
    for (const SchemeOcRow& row : result.rows)
        width = std::max(width, static_cast<int>(percent_text(row.percent, decimals).size()));
    out.print("%*s  %9s  %9s  %9s  %9s  %9s  %10s  %14s\n", width, "percent", "Pa scheme", "Pa normal",
              "Pa tight.", "on normal", "on tight.", "ASN", "lots to stop");
    for (const SchemeOcRow& row : result.rows) {
        const exact::SchemePoint& s = row.scheme;
        out.print("%*s  %9.6f  %9.6f  %9.6f  %9.6f  %9.6f  %10.3f  %14s", width,
                  percent_text(row.percent, decimals).c_str(), s.pa, row.pa_normal, row.pa_tightened,
                  s.normal, s.tightened, s.asn, lots_text(s.lots_until_discontinued).c_str());
        if (!row.level.empty()) out.print("  %s", row.level.c_str());
        out.put('\n');
    }
}

void write_equivalent(const SchemeOcRequest& request, const SchemeOcResult& result, TextOutput& out) {
    const EquivalentSinglePlan& e = result.equivalent;
    const double yield = request.standard.yield;
    const char* unit = quality_suffix(result.model);
    out.print(
        "The single plan with the scheme's two risk points (Pa at least %.2f at %s%s, at most %.2f at %s%s):",
        yield, percent_text(result.levels.aql).c_str(), unit, 1.0 - yield,
        percent_text(result.levels.uql).c_str(), unit);
    if (e.design.status != exact::SearchStatus::found) {
        out.print(" none (%s).\n", exact::search_refusal(e.design.status));
        return;
    }
    const exact::Stage& s = e.design.plan.stages.front();
    const double n = static_cast<double>(s.n);
    out.print("\n  n = %lld, Ac = %lld (Pa %.4f and %.4f there).\n", static_cast<long long>(s.n),
              static_cast<long long>(s.ac), e.design.pa_at_p1, e.design.pa_at_p2);
    const auto compared = [n](double asn) {
        const double saved = 100.0 * (1.0 - asn / n);
        char text[64];
        std::snprintf(text, sizeof text, "%.0f %% %s", std::fabs(saved), saved >= 0 ? "fewer" : "more");
        return std::string(text);
    };
    out.print("  The scheme inspects %.1f units a lot at its AQL (%s) and %.1f at its UQL (%s).\n",
              e.scheme_asn_at_aql, compared(e.scheme_asn_at_aql).c_str(), e.scheme_asn_at_uql,
              compared(e.scheme_asn_at_uql).c_str());
}

// The reduced plan with its gap in words: "32/1/2; printed Re 3: a count of
// 2 accepted, normal inspection reinstated" (the notation is the plan as its
// levels count it, Re one above Ac).
std::string reduced_plan_text(const JudgedStandardPlan& j) {
    const standard::StandardPlan& plan = j.plan;
    std::string text = plan_notation(evaluated_plan(plan));
    const standard::StandardStage& last = plan.stages.back();
    if (plan.accept_and_reinstate_normal) {
        const long long low = last.ac + 1, high = last.re - 1;
        char gap[128];
        const long long printed_re = last.re;
        if (low == high)
            std::snprintf(gap, sizeof gap, "; printed Re %lld: a count of %lld", printed_re, low);
        else
            std::snprintf(gap, sizeof gap, "; printed Re %lld: counts %lld to %lld", printed_re, low, high);
        text += gap;
        text += plan.stages.size() > 1 ? " at the last stage" : "";
        text += " accepted, normal inspection reinstated";
    }
    if (plan.letter_used != plan.code_letter) text += ", code letter " + std::string(1, plan.letter_used);
    if (plan.single_instead_of_double || plan.single_instead_of_multiple) text += ", the single plan";
    if (plan.double_instead_of_multiple) text += ", the double plan";
    return text;
}

void write_table_with_reduced(const SchemeOcResult& result, TextOutput& out) {
    int decimals = 0;
    for (const SchemeWithReducedRow& row : result.rows_with_reduced)
        decimals = std::max(decimals, percent_decimals(row.percent));
    int width = 7;  // "percent"
    for (const SchemeWithReducedRow& row : result.rows_with_reduced)
        width = std::max(width, static_cast<int>(percent_text(row.percent, decimals).size()));
    out.print("%*s  %9s  %9s  %9s  %9s  %9s  %10s\n", width, "percent", "Pa scheme", "Pa reduc.", "on normal",
              "on tight.", "on reduc.", "ASN");
    for (const SchemeWithReducedRow& row : result.rows_with_reduced) {
        const exact::SchemeWithReducedPoint& s = row.scheme;
        out.print("%*s  %9.6f  %9.6f  %9.6f  %9.6f  %9.6f  %10.3f", width,
                  percent_text(row.percent, decimals).c_str(), s.pa, row.pa_reduced, s.normal, s.tightened,
                  s.reduced, s.asn);
        if (!row.level.empty()) out.print("  %s", row.level.c_str());
        out.put('\n');
    }
}

void write_scheme_with_reduced(const SchemeOcRequest& request, const SchemeOcResult& result,
                               TextOutput& out) {
    out.print("\nThe switching scheme with reduced inspection, the limit numbers dropped:\n");
    out.print("  %-10s %s\n", "reduced", reduced_plan_text(result.reduced).c_str());
    if (result.reduced.plan.inspect_all)
        out.print(
            "A first sample is at least the lot of %lld: the figures are those of the plans' samples.\n",
            static_cast<long long>(request.standard.lot));
    out.print(
        "Normal to reduced when the preceding %d lots have all been on normal inspection and accepted, the\n"
        "limit numbers of Table VIII dropped as ANSI/ASQC Z1.4-1993 (8.5) allows when both parties agree\n"
        "(\"This action will have little effect on the operating properties of the scheme\"); production at\n"
        "a steady rate and reduced inspection desired are taken as given. Reduced to normal when a lot is\n"
        "rejected, or accepted with its count between the reduced plan's Ac and Re (Z1.4-1993 8.3.4 b);\n"
        "normal and tightened as above, run on as if never discontinued. The reduced plan's levels count\n"
        "acceptance at Ac or below; its Pa in the table counts every lot it accepts.\n",
        result.rules.accepted_to_reduce);
    write_levels("scheme", result.levels_with_reduced, result.model, out);
    if (result.reduced.levels) write_levels("reduced", *result.reduced.levels, result.model, out);
    out.print(
        "\nThe scheme with reduced inspection at each quality (%s; fractions of lots; ASN in units a lot):\n",
        quality_unit(result.model));
    write_table_with_reduced(result, out);
}

}  // namespace

void write_scheme_oc_text(const SchemeOcRequest& request, const SchemeOcResult& result, TextOutput& out) {
    const StandardRequest& r = request.standard;
    out.print("Lot of %lld, inspection level %s, AQL %s: code letter %c (MIL-STD-105E)\n",
              static_cast<long long>(r.lot), std::string(standard::level_name(r.level)).c_str(),
              std::string(standard::aql_labels[r.aql_column]).c_str(), result.normal.plan.code_letter);
    out.print("\nThe switching scheme of normal and tightened inspection, %s sampling:\n",
              sampling_name(r.stages));
    write_plan_line("normal", result.normal, out);
    write_plan_line("tightened", result.tightened, out);
    if (result.normal.plan.inspect_all || result.tightened.plan.inspect_all)
        out.print(
            "A first sample is at least the lot of %lld: the standard inspects every unit then; the figures\n"
            "here are those of the plans' samples from the process.\n",
            static_cast<long long>(r.lot));
    out.print(
        "Normal to tightened when 2 of %d or fewer consecutive lots are rejected; back to normal after %d\n"
        "consecutive lots accepted on tightened; inspection discontinued after %d consecutive lots on\n"
        "tightened. The long-run figures are those of the scheme run on as if it were never discontinued;\n"
        "\"lots to stop\" is the expected number of lots from the start until it is.\n"
        "Reduced inspection is not in this chain: by the letter of the rules its entry needs the limit\n"
        "numbers of Table VIII, which are not in the tables; the scheme with reduced inspection below drops\n"
        "them.\n",
        result.rules.window, result.rules.accepted_to_return, result.rules.discontinue_after);
    out.print("\n%s, yield %.2f:\n", model_description(result.model).c_str(), r.yield);
    write_levels("scheme", result.levels, result.model, out);
    if (result.normal.levels) write_levels("normal", *result.normal.levels, result.model, out);
    if (result.tightened.levels) write_levels("tightened", *result.tightened.levels, result.model, out);
    out.print("\nThe scheme at each quality (%s; fractions of lots; ASN in units a lot):\n",
              quality_unit(result.model));
    write_table(result, out);
    out.put('\n');
    write_equivalent(request, result, out);
    write_scheme_with_reduced(request, result, out);
}

void write_scheme_oc_csv(const SchemeOcRequest&, const SchemeOcResult& result, TextOutput& out) {
    out.put(result.model.kind == exact::ModelKind::poisson ? "nonconformities_per_100_units"
                                                           : "percent_nonconforming");
    // After the level, the scheme with reduced inspection at the same quality.
    out.put(",pa_scheme,pa_normal,pa_tightened,on_normal,on_tightened,asn,lots_to_stop,level");
    out.put(
        ",pa_scheme_with_reduced,pa_reduced,with_reduced_on_normal,with_reduced_on_tightened,"
        "with_reduced_on_reduced,with_reduced_asn\n");
    for (const SchemeOcRow& row : result.rows) {
        if (out.failed()) return;
        const exact::SchemePoint& s = row.scheme;
        // No end (the lots to stop at 0 %) is an empty field.
        char lots[32] = "";
        if (std::isfinite(s.lots_until_discontinued))
            std::snprintf(lots, sizeof lots, "%.12g", s.lots_until_discontinued);
        out.print("%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%.12g,%s,%s", row.percent, s.pa, row.pa_normal,
                  row.pa_tightened, s.normal, s.tightened, s.asn, lots, row.level.c_str());
        const SchemeWithReducedRow with = scheme_with_reduced_row(result, row.percent);
        const exact::SchemeWithReducedPoint& w = with.scheme;
        out.print(",%.12g,%.12g,%.12g,%.12g,%.12g,%.12g\n", w.pa, with.pa_reduced, w.normal, w.tightened,
                  w.reduced, w.asn);
    }
}

}  // namespace varnoke::plan
