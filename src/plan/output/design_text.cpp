#include "plan/output/design_text.hpp"

#include "plan/output/assess_text.hpp"
#include "plan/output/model_text.hpp"
#include "plan/output/percent_text.hpp"

namespace varnoke::plan {

void write_two_point_design_text(const TwoPointDesignRequest& request, const TwoPointDesign& design,
                                 TextOutput& out) {
    const NamedPlan& plan = *design.plan;
    out.print("%s\n", model_description(request.model).c_str());
    if (plan.plan.stages.size() == 1) {
        out.print("Smallest plan: %s (rejection number re = %lld)\n", plan.label.c_str(),
                  static_cast<long long>(plan.plan.stages[0].re));
    } else {
        out.print("Smallest double plan: %s (n/ac/re of each stage, cumulative numbers)\n",
                  plan.label.c_str());
    }
    write_judgement_text(plan, request.model, request.risks, design.judgement, out);
}

void write_least_inspection_text(const LeastInspectionRequest& request, const LeastInspectionResult& design,
                                 TextOutput& out) {
    const exact::LeastInspectionDesign& d = design.design;
    out.print("%s\n", model_description(request.model).c_str());
    out.print(
        "Rectifying inspection of lots of N = %lld units (rejected lots inspected 100 %%), process average "
        "%s\n",
        static_cast<long long>(request.lot),
        (percent_text(request.process_average_percent) + quality_suffix(request.model)).c_str());
    if (request.ltpd_percent)
        out.print("Requirement: Pa at the LTPD %s at most %g\n",
                  (percent_text(*request.ltpd_percent) + quality_suffix(request.model)).c_str(),
                  request.beta);
    else
        out.print("Requirement: AOQL at most %s\n",
                  (percent_text(request.aoql_percent) + quality_suffix(request.model)).c_str());
    out.print("Plan of least inspection%s: %s\n", d.plan.stages.size() > 1 ? " (double, n2 = 2 n1)" : "",
              design.label.c_str());
    out.print("ATI at the process average: %.3f units (Pa there %.6f)\n", d.ati, d.pa_at_average);
    if (request.ltpd_percent) out.print("Pa at the LTPD: %.6f\n", d.pa_at_ltpd);
    const char* unit = quality_suffix(request.model);
    out.print("AOQL: %s%s at %s%s", percent_text(100.0 * d.aoql.aoql).c_str(), unit,
              percent_text(100.0 * d.aoql.quality).c_str(), unit);
    if (d.aoql.defectives >= 0) out.print(" (D=%lld)", static_cast<long long>(d.aoql.defectives));
    out.put('\n');
}

}  // namespace varnoke::plan
