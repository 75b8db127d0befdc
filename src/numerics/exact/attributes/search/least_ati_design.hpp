// The plans that inspect least: for lots of N units from a process that runs
// at the average quality p̄, the plan of least average total inspection
// ATI(p̄) among those that guarantee either a lot tolerance (Pa(LTPD) <=
// beta) or an average outgoing quality limit (AOQL <= A).
//
// Synopsis
//   least_inspection_for_ltpd(problem, ltpd, beta)
//   least_inspection_for_aoql(problem, aoql)
//   classic_double_plan(n1, c1, c2)   the double plan of the searched shape
//
// Searched: single plans (n, c), 1 <= n <= N, 0 <= c < n; or double plans
// of the classic shape n2 = 2 n1, first stage n1/c1/(c2 + 1), second
// 2 n1/c2/(c2 + 1), i.e. accept at the first sample with at most c1,
// reject there only beyond c2, otherwise accept when both samples together
// hold at most c2; 0 <= c1 < c2, c1 < n1, c2 < 3 n1, 3 n1 <= N.
//
// Why the search is exhaustive although it looks at few plans:
// - Pa(p) rises with every acceptance number (the accepting outcomes grow)
//   and falls with n (a larger sample finds stochastically more), so the
//   plans that meet the LTPD form, for each n, the acceptance numbers up to
//   a largest one, and that largest one does not fall as n grows. The AOQ
//   at every p rises with the acceptance numbers and, for single plans,
//   falls with n (Pa and N - n both fall), so the same holds for the AOQL.
// - ATI(p̄) = N - sum_i P(accept at i)(N - n_c,i) falls as an acceptance
//   number rises (single plans: Pa(p̄) rises; double plans: raising c2 adds
//   second-stage acceptances, raising c1 moves acceptances from the second
//   stage, where N - 3 n1 remain, to the first, where N - n1 remain). So
//   for each n (each n1) only the largest acceptance number (for each c2
//   the largest c1) that meets the requirement can be best.
// - ATI >= n (ATI >= n1): once n reaches the least ATI found, no larger
//   plan can do better, and the search stops.
// For single plans the largest c is carried from n to n + 1 (it never
// falls), so the search costs about two OC evaluations per n; for double
// plans each n1 walks the frontier of (c1, c2) once.
//
// Models: binomial or Poisson at the fractions given, or a lot holding
// D = round(p N) nonconforming units (hypergeometric) at the LTPD and at
// the process average. Ties in ATI keep the smaller n.
//
// Reference
//   H. F. Dodge and H. G. Romig, Sampling Inspection Tables, 2nd ed. (Wiley,
//   1959), whose tables solve the same problems with the Poisson
//   approximation.
//
// Accuracy
//   The plans equal those of an exhaustive search over every plan within the
//   lot; against the published tables of least inspection the search finds
//   the tabled plan or one of less inspection wherever the tabled plan meets
//   its requirement exactly.
//   Measured by: ctest --preset default -R LeastInspection
//   (tests/numerics/exact/attributes/search/least_ati_design_test.cpp).
//
// Outside the domain
//   A request outside the search's domain is refused with the status that
//   names the rule (search_status.hpp); past its work limit the search
//   refuses with work_limit_reached.
#pragma once

#include <cstdint>

#include "numerics/exact/attributes/average_outgoing_quality_limit.hpp"
#include "numerics/exact/attributes/sampling_plan.hpp"
#include "numerics/exact/search_status.hpp"

namespace varnoke::exact {

// The work a search may do before it refuses the request: its OC
// evaluations in oc_work's units (operating_characteristic.hpp), an AOQL
// check counted as ten evaluations (in a lot as a hundred). The limit is a
// few seconds of work on the machine measured; past it the request is
// refused, not left to run.
inline constexpr std::int64_t LEAST_INSPECTION_WORK_LIMIT = 6'000'000;

struct LeastInspectionProblem {
    ModelKind kind = ModelKind::binomial;
    std::int64_t lot = 0;          // N
    double process_average = 0.0;  // p̄, a fraction (Poisson: per unit)
    std::size_t stages = 1;        // 1 or 2
    std::int64_t work_limit = LEAST_INSPECTION_WORK_LIMIT;
};

struct LeastInspectionDesign {
    SearchStatus status = SearchStatus::no_plan;
    SamplingPlan plan;
    double ati = 0.0;            // at the process average
    double pa_at_average = 0.0;  // Pa at the process average
    double pa_at_ltpd = 0.0;     // NaN for AOQL designs without an LTPD
    AverageOutgoingQualityLimit aoql;
    std::int64_t plans_evaluated = 0;  // OC evaluations of the search, for benchmarks
    double work = 0.0;                 // the search's work, in the units of its limit
};

// 0 < ltpd < 1 (a fraction), p̄ < ltpd, 0 < beta < 1.
LeastInspectionDesign least_inspection_for_ltpd(const LeastInspectionProblem& request, double ltpd,
                                                double beta);
// 0 < aoql < 1 (a fraction).
LeastInspectionDesign least_inspection_for_aoql(const LeastInspectionProblem& request, double aoql);

// The double plan of the searched shape.
SamplingPlan classic_double_plan(std::int64_t n1, std::int64_t c1, std::int64_t c2);

}  // namespace varnoke::exact
