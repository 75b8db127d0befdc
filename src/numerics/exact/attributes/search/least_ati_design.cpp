#include "numerics/exact/attributes/search/least_ati_design.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "numerics/exact/attributes/rectifying_sampling.hpp"
#include "numerics/exact/attributes/stage_count.hpp"

namespace varnoke::exact {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// An AOQL check maximises the AOQ over the quality: some ten evaluations of
// the OC, or in a lot a scan of whole D (some hundred).
constexpr std::int64_t AOQL_CHECK_WEIGHT = 10;
constexpr std::int64_t AOQL_CHECK_WEIGHT_IN_LOT = 100;

SamplingPlan single_plan(std::int64_t n, std::int64_t c) {
    return SamplingPlan{{Stage{n, c, c + 1}}};
}

InspectionDesign refused(InspectionDesignStatus status, const char* problem) {
    InspectionDesign design;
    design.status = status;
    design.problem = problem;
    design.pa_at_ltpd = NaN;
    design.aoql = AverageOutgoingQualityLimit{NaN, NaN, -1};
    return design;
}

const char* request_problem(const InspectionDesignRequest& r) {
    if (r.lot < 1 || r.lot > StageCount::MAX_LOT) return "the lot size must be between 1 and 2^30";
    if (r.stages != 1 && r.stages != 2) return "the number of stages must be 1 or 2";
    if (!(r.process_average >= 0.0) || !std::isfinite(r.process_average) ||
        (r.kind != ModelKind::poisson && r.process_average >= 1.0))
        return "the process average must be at least 0 and below 100 %";
    return nullptr;
}

// The OC at one quality of the request's model: a fraction, or in a lot the
// whole number of nonconforming units it stands for.
class QualityPoint {
public:
    QualityPoint(const InspectionDesignRequest& r, double quality)
        : kind_(r.kind), lot_(r.lot), quality_(quality), defectives_(defectives_in_lot(quality, r.lot)) {}

    OperatingPoint at(const SamplingPlan& plan) const {
        return kind_ == ModelKind::hypergeometric ? operating_point_in_lot(plan, lot_, defectives_)
                                                  : operating_point(plan, kind_, quality_);
    }
    std::int64_t defectives() const { return defectives_; }

private:
    ModelKind kind_;
    std::int64_t lot_;
    double quality_;
    std::int64_t defectives_;
};

struct Search {
    const InspectionDesignRequest& request;
    std::function<bool(const SamplingPlan&)> meets;
    QualityPoint average;
    std::int64_t check_weight = 1;  // what a check costs in OC evaluations
    InspectionDesign best =
        refused(InspectionDesignStatus::no_plan, "no plan within the lot meets the requirement");
    std::int64_t evaluated = 0;
    std::int64_t work = 0;
    bool cut_short = false;

    // Counts an evaluation of `plan`; false once the work limit is reached.
    bool afford(const SamplingPlan& plan, std::int64_t weight = 1) {
        // An OC evaluation costs about one distribution call per count still
        // undecided after each stage but the last.
        std::int64_t cost = 1;
        for (std::size_t i = 0; i + 1 < plan.stages.size(); ++i)
            cost += plan.stages[i].re - plan.stages[i].ac - 1;
        work += weight * cost;
        if (work > request.work_limit) cut_short = true;
        return !cut_short;
    }

    void consider(const SamplingPlan& plan) {
        if (!afford(plan)) return;
        const OperatingPoint point = average.at(plan);
        ++evaluated;
        const double ati = average_total_inspection(plan, point, request.lot);
        if (best.status != InspectionDesignStatus::found || ati < best.ati) {
            best.status = InspectionDesignStatus::found;
            best.problem = "";
            best.plan = plan;
            best.ati = ati;
            best.pa_at_average = point.pa;
        }
    }
    bool beaten_by_sample(std::int64_t n) const {
        return best.status == InspectionDesignStatus::found && static_cast<double>(n) >= best.ati;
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

    InspectionDesign run() {
        if (request.stages == 1)
            singles();
        else
            doubles();
        best.plans_evaluated = evaluated;
        if (cut_short) {
            InspectionDesign refusal =
                refused(InspectionDesignStatus::search_too_large,
                        "the search for the plan of least inspection reached its work limit; "
                        "ask for a single plan or a smaller lot");
            refusal.plans_evaluated = evaluated;
            return refusal;
        }
        if (best.status == InspectionDesignStatus::found)
            best.aoql = average_outgoing_quality_limit(best.plan, request.kind, request.lot);
        return best;
    }
};

}  // namespace

SamplingPlan classic_double_plan(std::int64_t n1, std::int64_t c1, std::int64_t c2) {
    return SamplingPlan{{Stage{n1, c1, c2 + 1}, Stage{2 * n1, c2, c2 + 1}}};
}

InspectionDesign least_inspection_for_ltpd(const InspectionDesignRequest& request, double ltpd, double beta) {
    if (const char* problem = request_problem(request))
        return refused(InspectionDesignStatus::bad_request, problem);
    if (!(ltpd > 0.0) || !std::isfinite(ltpd) || (request.kind != ModelKind::poisson && ltpd >= 1.0))
        return refused(InspectionDesignStatus::bad_request, "the LTPD must be above 0 and below 100 %");
    if (!(beta > 0.0 && beta < 1.0))
        return refused(InspectionDesignStatus::bad_request, "beta must be between 0 and 1");
    if (!(ltpd > request.process_average))
        return refused(InspectionDesignStatus::bad_request, "the LTPD must be above the process average");
    const QualityPoint tolerance(request, ltpd);
    const QualityPoint average(request, request.process_average);
    if (request.kind == ModelKind::hypergeometric && tolerance.defectives() <= average.defectives())
        return refused(
            InspectionDesignStatus::bad_request,
            "in this lot the LTPD and the process average stand for the same number of nonconforming units");
    Search search{request, [&](const SamplingPlan& plan) { return tolerance.at(plan).pa <= beta; }, average};
    InspectionDesign design = search.run();
    design.pa_at_ltpd = design.status == InspectionDesignStatus::found ? tolerance.at(design.plan).pa : NaN;
    return design;
}

InspectionDesign least_inspection_for_aoql(const InspectionDesignRequest& request, double aoql) {
    if (const char* problem = request_problem(request))
        return refused(InspectionDesignStatus::bad_request, problem);
    if (!(aoql > 0.0 && aoql < 1.0))
        return refused(InspectionDesignStatus::bad_request, "the AOQL must be above 0 and below 100 %");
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
    InspectionDesign design = search.run();
    design.pa_at_ltpd = NaN;
    return design;
}

}  // namespace varnoke::exact
