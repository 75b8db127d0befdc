#include "plan/output/chain_text.hpp"

#include <algorithm>
#include <string>

#include "plan/output/model_text.hpp"
#include "plan/output/percent_text.hpp"

namespace varnoke::plan {

namespace {

std::string rule_text(const exact::ChainPlan& plan) {
    return "a sample of " + std::to_string(plan.n) +
           " from each lot; accept with no nonconforming unit, or with one if the samples of the " +
           std::to_string(plan.i) + (plan.i == 1 ? " lot" : " lots") + " before had none; otherwise reject";
}

}  // namespace

void write_chain_text(const ChainRequest& request, const ChainResult& result, TextOutput& out) {
    const exact::ChainPlan& plan = request.plan;
    out.print("Chain sampling ChSP-1, n = %lld, i = %lld: %s\n", static_cast<long long>(plan.n),
              static_cast<long long>(plan.i), rule_text(plan).c_str());
    out.print("%s\n", model_description(request.model).c_str());
    out.print("Quality levels in %s at yield/rejection fraction %5.3f, exact: AQL %s, IQL %s, UQL %s\n",
              quality_unit(request.model), request.yield_fraction, percent_text(result.levels.aql).c_str(),
              percent_text(result.levels.iql).c_str(), percent_text(result.levels.uql).c_str());
    if (request.rectifying_lot)
        out.print("Rectifying inspection of lots of N = %lld units (rejected lots inspected 100 %%)\n",
                  static_cast<long long>(*request.rectifying_lot));
    const std::string c0 = std::to_string(plan.n) + "/0", c1 = std::to_string(plan.n) + "/1";
    out.print("\nProbability of acceptance, with the single plans %s and %s it lies between:\n", c0.c_str(),
              c1.c_str());
    int decimals = 0, width = 7;
    for_each_chain_row(request, result, [&](const QualityRow& row) {
        decimals = std::max(decimals, percent_decimals(row.percent));
    });
    for_each_chain_row(request, result, [&](const QualityRow& row) {
        width = std::max(width, static_cast<int>(percent_text(row.percent, decimals).size()));
    });
    const bool lot = request.model.kind == exact::ModelKind::hypergeometric;
    const int d_width = lot ? static_cast<int>(std::to_string(request.model.lot).size()) + 3 : 0;
    out.print("%*s", width, "percent");
    if (lot) out.print("%*s", d_width, "D");
    out.print("  %10s  %10s  %10s", "ChSP-1", c0.c_str(), c1.c_str());
    if (request.rectifying_lot) out.print("  %10s  %12s", "AOQ %", "ATI");
    out.put('\n');
    for_each_chain_row(request, result, [&](const QualityRow& row) {
        if (out.failed()) return;
        const ChainValues v = chain_values(plan, request.model, request.rectifying_lot, row.percent);
        out.print("%*s", width, percent_text(row.percent, decimals).c_str());
        if (lot) out.print("%*lld", d_width, static_cast<long long>(v.point.defectives));
        out.print("  %10.6f  %10.6f  %10.6f", v.point.pa, v.point.p0, v.point.p0 + v.point.p1);
        if (v.rectifying) out.print("  %10.6f  %12.3f", v.rectifying->aoq_percent, v.rectifying->ati);
        if (!row.level.empty()) out.print("   %s", row.level.c_str());
        out.put('\n');
    });
}

void write_chain_csv(const ChainRequest& request, const ChainResult& result, TextOutput& out) {
    const bool lot = request.model.kind == exact::ModelKind::hypergeometric;
    out.put(request.model.kind == exact::ModelKind::poisson ? "nonconformities_per_100_units"
                                                            : "percent_nonconforming");
    if (lot) out.put(",defectives");
    out.put(",pa,pa_c0,pa_c1");
    if (request.rectifying_lot) out.put(",aoq_percent,ati");
    out.put(",level\n");
    for_each_chain_row(request, result, [&](const QualityRow& row) {
        if (out.failed()) return;
        const ChainValues v = chain_values(request.plan, request.model, request.rectifying_lot, row.percent);
        out.print("%.12g", row.percent);
        if (lot) out.print(",%lld", static_cast<long long>(v.point.defectives));
        out.print(",%.12g,%.12g,%.12g", v.point.pa, v.point.p0, v.point.p0 + v.point.p1);
        if (v.rectifying) out.print(",%.12g,%.12g", v.rectifying->aoq_percent, v.rectifying->ati);
        out.print(",%s\n", row.level.c_str());
    });
}

void write_chain_design_text(const ChainDesignRequest& request, const ChainDesignResult& result,
                             TextOutput& out) {
    const exact::ChainDesign& d = result.design;
    const RiskPoints& r = request.risks;
    out.print("%s\n", model_description(request.model).c_str());
    out.print("Producer's point %s %% (Pa at least %g), consumer's point %s %% (Pa at most %g)\n",
              percent_text(r.aql_percent).c_str(), 1.0 - r.alpha, percent_text(r.uql_percent).c_str(),
              r.beta);
    out.print("Chain plan ChSP-1: n = %lld, i = %lld (%s)\n", static_cast<long long>(d.plan.n),
              static_cast<long long>(d.plan.i), rule_text(d.plan).c_str());
    if (request.fixed_i == 0) {
        if (d.most_i < 0)
            out.print("With n = %lld every i from %lld on meets both points\n",
                      static_cast<long long>(d.plan.n), static_cast<long long>(d.plan.i));
        else
            out.print("With n = %lld the i from %lld to %lld meet both points\n",
                      static_cast<long long>(d.plan.n), static_cast<long long>(d.plan.i),
                      static_cast<long long>(d.most_i));
    }
    out.print("Pa at %s %%: %.6f; Pa at %s %%: %.6f\n", percent_text(r.aql_percent).c_str(), d.pa_at_p1,
              percent_text(r.uql_percent).c_str(), d.pa_at_p2);
    out.print("Levels, exact: AQL %s %% (Pa %g), IQL %s %% (Pa 0.5), UQL %s %% (Pa %g)\n",
              percent_text(result.levels.aql).c_str(), 1.0 - r.alpha, percent_text(result.levels.iql).c_str(),
              percent_text(result.levels.uql).c_str(), r.beta);
}

}  // namespace varnoke::plan
