#include "numerics/exact/attributes/search/least_ati_design.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/attributes/rectifying_sampling.hpp"
#include "numerics/exact/attributes/stage_count.hpp"
#include "numerics/exact/domain.hpp"

namespace varnoke::exact {
namespace {

// An AOQL check maximises the AOQ over the quality: some ten evaluations of
// the OC, or in a lot a scan of whole D (some hundred).
constexpr std::int64_t AOQL_CHECK_WEIGHT = 10;
constexpr std::int64_t AOQL_CHECK_WEIGHT_IN_LOT = 100;

SamplingPlan single_plan(std::int64_t n, std::int64_t c) {
    return SamplingPlan{{Stage{n, c, c + 1}}};
}

LeastInspectionDesign refused(SearchStatus status) {
    LeastInspectionDesign design;
    design.status = status;
    design.pa_at_ltpd = NaN;
    design.aoql = AverageOutgoingQualityLimit{NaN, NaN, -1};
    return design;
}

SearchStatus request_status(const LeastInspectionProblem& r) {
    if (!is_lot_size(r.lot)) return SearchStatus::lot_out_of_range;
    if (r.stages != 1 && r.stages != 2) return SearchStatus::stages_not_supported;
    if (!is_rate(r.process_average) || (r.kind != ModelKind::poisson && r.process_average >= 1.0))
        return SearchStatus::average_out_of_range;
    return SearchStatus::found;
}

// The OC at one quality of the request's model: a fraction, or in a lot the
// whole number of nonconforming units it stands for.
class QualityPoint {
public:
    QualityPoint(const LeastInspectionProblem& r, double quality)
        : model_{r.kind, r.lot}, quality_(quality), defectives_(defectives_in_lot(quality, r.lot)) {}

    OperatingPoint at(const SamplingPlan& plan) const { return operating_point(plan, model_, quality_); }
    std::int64_t defectives() const { return defectives_; }

private:
    Model model_;
    double quality_;
    std::int64_t defectives_;
};

struct Search {
    const LeastInspectionProblem& request;
    std::function<bool(const SamplingPlan&)> meets;
    QualityPoint average;
    std::int64_t check_weight = 1;  // what a check costs in OC evaluations
    LeastInspectionDesign best = refused(SearchStatus::no_plan);
    std::int64_t evaluated = 0;
    double work = 0.0;
    bool cut_short = false;

    // Counts an evaluation of `plan` (oc_work's bound of it); false once the
    // work limit is reached.
    bool afford(const SamplingPlan& plan, std::int64_t weight = 1) {
        work += static_cast<double>(weight) * oc_work(plan, Model{request.kind, request.lot}).units;
        if (work > static_cast<double>(request.work_limit)) cut_short = true;
        return !cut_short;
    }

    void consider(const SamplingPlan& plan) {
        if (!afford(plan)) return;
        const OperatingPoint point = average.at(plan);
        ++evaluated;
        const double ati = average_total_inspection(plan, point, request.lot);
        if (best.status != SearchStatus::found || ati < best.ati) {
            best.status = SearchStatus::found;
            best.plan = plan;
            best.ati = ati;
            best.pa_at_average = point.pa;
        }
    }
    bool beaten_by_sample(std::int64_t n) const {
        return best.status == SearchStatus::found && static_cast<double>(n) >= best.ati;
    }
    bool check(const SamplingPlan& plan) {
        if (!afford(plan, check_weight)) return false;
        ++evaluated;
        return meets(plan);
    }

    void singles() {
        std::int64_t c = -1;  // the largest acceptance number that meets the requirement so far
        for (std::int64_t n = 1; n <= request.lot && !beaten_by_sample(n) && !cut_short; ++n) {
            while (c + 1 < n && check(single_plan(n, c + 1)))
                ++c;
            if (c >= 0) consider(single_plan(n, c));
        }
    }

    void doubles() {
        for (std::int64_t n1 = 1; 3 * n1 <= request.lot && !beaten_by_sample(n1) && !cut_short; ++n1) {
            // For each c2 the largest c1 that meets the requirement. It
            // does not rise with c2, except where c1 = c2 - 1 held it down.
            std::int64_t c1 = 0;
            for (std::int64_t c2 = 1; c2 < 3 * n1 && !cut_short; ++c2) {
                if (c1 == c2 - 2) ++c1;
                c1 = std::min(c1, n1 - 1);
                while (c1 >= 0 && !check(classic_double_plan(n1, c1, c2)))
                    --c1;
                if (c1 < 0) break;
                consider(classic_double_plan(n1, c1, c2));
            }
        }
    }

    LeastInspectionDesign run() {
        if (request.stages == 1)
            singles();
        else
            doubles();
        best.plans_evaluated = evaluated;
        best.work = work;
        if (cut_short) {
            LeastInspectionDesign refusal = refused(SearchStatus::work_limit_reached);
            refusal.plans_evaluated = evaluated;
            refusal.work = work;
            return refusal;
        }
        if (best.status == SearchStatus::found)
            best.aoql = average_outgoing_quality_limit(best.plan, request.kind, request.lot);
        return best;
    }
};

}  // namespace

SamplingPlan classic_double_plan(std::int64_t n1, std::int64_t c1, std::int64_t c2) {
    return SamplingPlan{{Stage{n1, c1, c2 + 1}, Stage{2 * n1, c2, c2 + 1}}};
}

LeastInspectionDesign least_inspection_for_ltpd(const LeastInspectionProblem& request, double ltpd,
                                                double beta) {
    if (const SearchStatus status = request_status(request); status != SearchStatus::found)
        return refused(status);
    if (!(ltpd > 0.0) || !is_rate(ltpd) || (request.kind != ModelKind::poisson && ltpd >= 1.0))
        return refused(SearchStatus::points_out_of_range);
    if (!is_open_fraction(beta)) return refused(SearchStatus::risks_out_of_range);
    if (!(ltpd > request.process_average)) return refused(SearchStatus::points_not_increasing);
    const QualityPoint tolerance(request, ltpd);
    const QualityPoint average(request, request.process_average);
    if (request.kind == ModelKind::hypergeometric && tolerance.defectives() <= average.defectives())
        return refused(SearchStatus::points_in_same_unit);
    Search search{request, [&](const SamplingPlan& plan) { return tolerance.at(plan).pa <= beta; }, average};
    LeastInspectionDesign design = search.run();
    design.pa_at_ltpd = design.status == SearchStatus::found ? tolerance.at(design.plan).pa : NaN;
    return design;
}

LeastInspectionDesign least_inspection_for_aoql(const LeastInspectionProblem& request, double aoql) {
    if (const SearchStatus status = request_status(request); status != SearchStatus::found)
        return refused(status);
    if (!is_open_fraction(aoql)) return refused(SearchStatus::points_out_of_range);
    const QualityPoint average(request, request.process_average);
    // Where the last full search found the largest AOQ: the neighbouring
    // plans usually exceed the limit there already.
    double hint = 0.0;
    Search search{request,
                  [&](const SamplingPlan& plan) {
                      const AverageOutgoingQualityLimit found =
                          aoql_at_most(plan, request.kind, request.lot, aoql, hint);
                      if (found.quality > 0.0) hint = found.quality;
                      return found.aoql <= aoql;
                  },
                  average};
    search.check_weight =
        request.kind == ModelKind::hypergeometric ? AOQL_CHECK_WEIGHT_IN_LOT : AOQL_CHECK_WEIGHT;
    LeastInspectionDesign design = search.run();
    design.pa_at_ltpd = NaN;
    return design;
}

}  // namespace varnoke::exact
