#include "plan/output/sequential_text.hpp"

#include <cmath>
#include <string>

#include "plan/output/percent_text.hpp"

namespace varnoke::plan {

namespace {

constexpr const char* NONE = "\u2013";  // the en dash of the textbooks' tables

// A number of the table right-aligned in `width` columns, the dash where none.
std::string number_cell(std::int64_t value, int width) {
    const std::string text = value == exact::NO_NUMBER ? std::string(NONE) : std::to_string(value);
    const int columns = value == exact::NO_NUMBER ? 1 : static_cast<int>(text.size());
    return std::string(static_cast<std::size_t>(std::max(0, width - columns)), ' ') + text;
}

void write_plan_lines(const SequentialRequest& request, const SequentialResult& result, TextOutput& out) {
    const exact::SequentialPlan& plan = request.plan;
    const RiskPoints& r = request.risks;
    out.print("Sequential plan for the fraction nonconforming, item by item (Wald); binomial model\n");
    out.print("Producer's point %s %% (alpha %g), consumer's point %s %% (beta %g)\n",
              percent_text(r.aql_percent).c_str(), r.alpha, percent_text(r.uql_percent).c_str(), r.beta);
    out.print("h1 = %.6f, h2 = %.6f, s = %.7f\n", plan.h1, plan.h2, plan.s);
    out.print("After n items: accept when the count of nonconforming is at most %.7f n - %.6f,\n", plan.s,
              plan.h1);
    out.print("               reject when it is at least %.7f n + %.6f\n", plan.s, plan.h2);
    out.print("First possible acceptance at n = %lld, rejection at n = %lld\n",
              static_cast<long long>(result.first_acceptance),
              static_cast<long long>(result.first_rejection));
    const std::int64_t last = exact::truncation_acceptance_number(plan);
    out.print("Truncated at n0 = %lld", static_cast<long long>(plan.truncation));
    if (!request.truncation_given)
        out.print(" (three times Wald's largest ASN, %.3f at %s %%)", result.wald_largest.asn,
                  percent_text(100.0 * result.wald_largest.p).c_str());
    out.print(";\n  there the count is compared with the midpoint of the lines, s n0 + (h2 - h1)/2 = %.4f:\n",
              exact::truncation_midpoint(plan));
    if (last < 0)
        out.print("  reject at n0 whatever the count\n");
    else
        out.print("  accept at n0 with at most %lld nonconforming, reject with %lld or more\n",
                  static_cast<long long>(last), static_cast<long long>(last + 1));
}

void write_number_table(const SequentialResult& result, TextOutput& out) {
    out.print("\nAcceptance and rejection numbers by n (%s where no decision is possible yet):\n", NONE);
    int width = 1;
    for (const NumberRun& run : result.runs)
        width = std::max(
            width, static_cast<int>(std::to_string(run.from).size() + std::to_string(run.to).size() + 1));
    width = std::max(width, 7);
    out.print("%*s  %8s  %8s\n", width, "n", "accept", "reject");
    for (std::size_t k = 0; k < result.runs.size(); ++k) {
        const NumberRun& run = result.runs[k];
        const std::string n = run.from == run.to ? std::to_string(run.from)
                                                 : std::to_string(run.from) + "-" + std::to_string(run.to);
        out.print("%*s  %s  %s%s\n", width, n.c_str(), number_cell(run.accept, 8).c_str(),
                  number_cell(run.reject, 8).c_str(), k + 1 == result.runs.size() ? "   (truncation)" : "");
    }
}

void write_levels(const SequentialRequest& request, const SequentialResult& result, TextOutput& out) {
    out.print(
        "Levels of the truncated plan, exact: AQL %s %% (Pa %g), IQL %s %% (Pa 0.5), UQL %s %% (Pa %g)\n",
        percent_text(result.levels.aql).c_str(), 1.0 - request.risks.alpha,
        percent_text(result.levels.iql).c_str(), percent_text(result.levels.uql).c_str(), request.risks.beta);
}

void write_path(const SequentialRequest& request, const SequentialResult& result, TextOutput& out) {
    if (!result.path) return;
    if (request.path_at_percent)
        out.print(
            "Sample path simulated at %s %% (seed %llu): ", percent_text(*request.path_at_percent).c_str(),
            static_cast<unsigned long long>(request.seed));
    else
        out.print("Sample path of %zu items: ", result.path->items.size());
    out.print("%s\n", path_sentence(result.path->outcome).c_str());
}

}  // namespace

std::string path_sentence(const exact::PathOutcome& outcome) {
    const std::string count = std::to_string(outcome.count) + " nonconforming";
    const std::string n = std::to_string(outcome.items);
    switch (outcome.decision) {
        case exact::PathDecision::accept:
            return "accepted at n = " + n + " with " + count;
        case exact::PathDecision::reject:
            return "rejected at n = " + n + " with " + count;
        case exact::PathDecision::undecided:
            break;
    }
    return "undecided after " + n + " items (" + count + ")";
}

void write_sequential_design_text(const SequentialRequest& request, const SequentialResult& result,
                                  TextOutput& out) {
    write_plan_lines(request, result, out);
    write_number_table(result, out);
    const std::string p1 = percent_text(request.risks.aql_percent),
                      p2 = percent_text(request.risks.uql_percent);
    out.print("\n%-28s %20s %14s\n", "", "exact, truncated", "Wald");
    const auto row = [&](const std::string& name, double exact_value, double wald, const char* format) {
        char a[64], b[64];
        std::snprintf(a, sizeof a, format, exact_value);
        std::snprintf(b, sizeof b, format, wald);
        out.print("%-28s %20s %14s\n", name.c_str(), a, b);
    };
    row("Pa at " + p1 + " %", result.at_aql.pa, result.at_aql.wald_pa, "%.6f");
    row("Pa at " + p2 + " %", result.at_uql.pa, result.at_uql.wald_pa, "%.6f");
    row("ASN at " + p1 + " %", result.at_aql.asn, result.at_aql.wald_asn, "%.3f");
    row("ASN at " + p2 + " %", result.at_uql.asn, result.at_uql.wald_asn, "%.3f");
    if (request.more_than) {
        out.print("P(more than %lld items) at %s %%: %.6f, at %s %%: %.6f\n",
                  static_cast<long long>(*request.more_than), p1.c_str(), result.at_aql.more_than, p2.c_str(),
                  result.at_uql.more_than);
    }
    write_levels(request, result, out);
    write_path(request, result, out);
}

void write_sequential_curve_text(const SequentialRequest& request, const SequentialResult& result,
                                 TextOutput& out) {
    write_plan_lines(request, result, out);
    write_levels(request, result, out);
    write_path(request, result, out);
    out.print(
        "\nProbability of acceptance and ASN, exact for the truncated plan and by Wald's approximation:\n");
    int decimals = 0;
    for_each_sequential_row(request, result, [&](const QualityRow& row) {
        decimals = std::max(decimals, percent_decimals(row.percent));
    });
    int width = 7;
    for_each_sequential_row(request, result, [&](const QualityRow& row) {
        width = std::max(width, static_cast<int>(percent_text(row.percent, decimals).size()));
    });
    out.print("%*s  %10s  %10s  %10s  %10s", width, "percent", "Pa", "ASN", "Wald Pa", "Wald ASN");
    if (request.more_than) out.print("  %12s", ("P(N>" + std::to_string(*request.more_than) + ")").c_str());
    out.put('\n');
    for_each_sequential_row(request, result, [&](const QualityRow& row) {
        if (out.failed()) return;
        const SequentialValues v = sequential_values(request, row.percent);
        out.print("%*s  %10.6f  %10.3f  %10.6f  %10.3f", width, percent_text(row.percent, decimals).c_str(),
                  v.pa, v.asn, v.wald_pa, v.wald_asn);
        if (request.more_than) out.print("  %12.6f", v.more_than);
        if (!row.level.empty()) out.print("   %s", row.level.c_str());
        out.put('\n');
    });
}

void write_sequential_csv(const SequentialRequest& request, const SequentialResult& result, TextOutput& out) {
    if (!request.curve) {
        out.put("n,accept,reject\n");
        for (std::int64_t n = 1; n <= request.plan.truncation && !out.failed(); ++n) {
            const std::int64_t a = exact::acceptance_number(request.plan, n);
            const std::int64_t r = exact::rejection_number(request.plan, n);
            out.print("%lld,%s,%s\n", static_cast<long long>(n),
                      a == exact::NO_NUMBER ? "" : std::to_string(a).c_str(),
                      r == exact::NO_NUMBER ? "" : std::to_string(r).c_str());
        }
        return;
    }
    out.put("percent_nonconforming,pa,asn,wald_pa,wald_asn");
    if (request.more_than) out.print(",more_than_%lld", static_cast<long long>(*request.more_than));
    out.put(",level\n");
    for_each_sequential_row(request, result, [&](const QualityRow& row) {
        if (out.failed()) return;
        const SequentialValues v = sequential_values(request, row.percent);
        out.print("%.12g,%.12g,%.12g,%.12g,%.12g", row.percent, v.pa, v.asn, v.wald_pa, v.wald_asn);
        if (request.more_than) out.print(",%.12g", v.more_than);
        out.print(",%s\n", row.level.c_str());
    });
}

}  // namespace varnoke::plan
