#include "plan/output/skiplot_text.hpp"

#include <algorithm>
#include <string>

#include "plan/output/fraction_text.hpp"
#include "plan/output/model_text.hpp"
#include "plan/output/percent_text.hpp"

namespace varnoke::plan {

namespace {

std::string levels_line(const PercentLevels& l) {
    return "AQL " + percent_text(l.aql) + ", IQL " + percent_text(l.iql) + ", UQL " + percent_text(l.uql);
}

}  // namespace

void write_skiplot_text(const SkipLotRequest& request, const SkipLotResult& result, TextOutput& out) {
    out.print("Skip-lot sampling SkSP-2 on the reference plan %s, i = %lld, f = %s:\n",
              request.reference.label.c_str(), static_cast<long long>(request.i),
              fraction_text(request.f).c_str());
    out.print(
        "every lot is inspected until %lld in a row are accepted, then a random %s of the lots, until an "
        "inspected lot is rejected\n",
        static_cast<long long>(request.i), fraction_text(request.f).c_str());
    out.print("%s\n", model_description(request.model).c_str());
    out.print("Quality levels in %s at yield/rejection fraction %5.3f, exact:\n", quality_unit(request.model),
              request.yield_fraction);
    out.print("  skip-lot:  %s\n  reference: %s\n", levels_line(result.levels).c_str(),
              levels_line(result.reference_levels).c_str());
    if (request.rectifying_lot)
        out.print("Rectifying inspection of lots of N = %lld units (rejected lots inspected 100 %%)\n",
                  static_cast<long long>(*request.rectifying_lot));
    out.print("\nProbability of acceptance, fraction of lots inspected F and units sampled per lot (ASN):\n");
    int decimals = 0, width = 7;
    for_each_skiplot_row(request, result, [&](const QualityRow& row) {
        decimals = std::max(decimals, percent_decimals(row.percent));
    });
    for_each_skiplot_row(request, result, [&](const QualityRow& row) {
        width = std::max(width, static_cast<int>(percent_text(row.percent, decimals).size()));
    });
    const bool lot = request.model.kind == exact::ModelKind::hypergeometric;
    const int d_width = lot ? static_cast<int>(std::to_string(request.model.lot).size()) + 3 : 0;
    out.print("%*s", width, "percent");
    if (lot) out.print("%*s", d_width, "D");
    out.print("  %10s  %10s  %10s  %10s", "skip-lot", "reference", "F", "ASN");
    if (request.rectifying_lot) out.print("  %10s  %12s", "AOQ %", "ATI");
    out.put('\n');
    for_each_skiplot_row(request, result, [&](const QualityRow& row) {
        if (out.failed()) return;
        const SkipLotValues v = skiplot_values(request, row.percent);
        out.print("%*s", width, percent_text(row.percent, decimals).c_str());
        if (v.defectives) out.print("%*lld", d_width, static_cast<long long>(*v.defectives));
        out.print("  %10.6f  %10.6f  %10.6f  %10.3f", v.point.pa, v.point.reference_pa,
                  v.point.fraction_inspected, v.point.asn);
        if (v.rectifying) out.print("  %10.6f  %12.3f", v.rectifying->aoq_percent, v.rectifying->ati);
        if (!row.level.empty()) out.print("   %s", row.level.c_str());
        out.put('\n');
    });
}

void write_skiplot_csv(const SkipLotRequest& request, const SkipLotResult& result, TextOutput& out) {
    out.put(request.model.kind == exact::ModelKind::poisson ? "nonconformities_per_100_units"
                                                            : "percent_nonconforming");
    if (request.model.kind == exact::ModelKind::hypergeometric) out.put(",defectives");
    out.put(",pa,reference_pa,fraction_inspected,asn");
    if (request.rectifying_lot) out.put(",aoq_percent,ati");
    out.put(",level\n");
    for_each_skiplot_row(request, result, [&](const QualityRow& row) {
        if (out.failed()) return;
        const SkipLotValues v = skiplot_values(request, row.percent);
        out.print("%.12g", row.percent);
        if (v.defectives) out.print(",%lld", static_cast<long long>(*v.defectives));
        out.print(",%.12g,%.12g,%.12g,%.12g", v.point.pa, v.point.reference_pa, v.point.fraction_inspected,
                  v.point.asn);
        if (v.rectifying) out.print(",%.12g,%.12g", v.rectifying->aoq_percent, v.rectifying->ati);
        out.print(",%s\n", row.level.c_str());
    });
}

}  // namespace varnoke::plan
