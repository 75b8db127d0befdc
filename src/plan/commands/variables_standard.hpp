// `standard --variables` without its command line: the plans of the variables
// standard looked up for a checked request, each judged by the variables OC
// (its exact AQL, IQL and UQL and Pa at the AQL). A plan is judged in the
// form asked: Form 1 by the k-method, Form 2 by the M-method (with one limit
// the k-method at the k whose estimate is M, with two limits the sum of the
// two estimates against M for a process centred between the limits). Where
// the data has one form only, the other is computed from it through the
// minimum-variance unbiased estimator, and said to be.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/variables/variables_oc.hpp"
#include "plan/commands/evaluation.hpp"
#include "plan/requests/variables_standard_request.hpp"
#include "plan/standard/variables_lookup.hpp"

namespace varnoke::plan {

// The share of the nonconforming above the upper limit for which two-limit
// plans are judged: the process centred between the limits.
inline constexpr double VARIABLES_STANDARD_UPPER_SHARE = 0.5;

struct JudgedVariablesPlan {
    standard::VariablesStandardPlan plan;
    standard::VariablesInspection inspection = standard::VariablesInspection::normal;
    double k = 0.0;
    bool k_computed = false;  // not in the data: the k whose estimate is the table's M
    double m_percent = 0.0;
    bool m_computed = false;  // not in the data: the estimate at the table's k
    exact::VariablesOc oc;    // the OC judged
    PercentLevels levels;
    double pa_at_aql = 0.0;
    // Two limits: the largest standard deviation, in units of U - L, with
    // which some lot still passes (the MSD).
    std::optional<double> msd;
};

// The plan of the request's inspection, or with `scheme` those of normal,
// tightened and reduced inspection that the data holds, in that order;
// nothing only if the compiled-in tables are broken.
std::optional<std::vector<JudgedVariablesPlan>> judge_variables_standard(
    const VariablesStandardRequest& request);

// The plan as the variables commands read it: "n,k" by Form 1, "n" by Form 2
// with --m M, and the options that make it the same plan there:
// --known-sigma, --limits 2.
std::string variables_plan_arguments(const VariablesStandardRequest& request,
                                     const JudgedVariablesPlan& plan);

// k and M as the tables print them: three significant digits (2.64, 0.958;
// 0.186, 3.32, 18.86).
std::string variables_constant_text(double value);

}  // namespace varnoke::plan
