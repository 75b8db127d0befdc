// What `design` is asked, as typed and as checked. The same options ask for
// one of two designs: the smallest plan that meets a producer's and a
// consumer's risk point (--aql, and --uql, --rql or --ltpd), or, for
// rectifying inspection of lots of N units at a process average, the plan of
// least inspection that meets an LTPD or an AOQL (the consumer's point or
// --aoql, with --process-average and the lot size). Any of --aoql,
// --process-average or --lot-size asks for the second, and so does the
// consumer's point named --ltpd without a producer's point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "plan/requests/model.hpp"
#include "plan/requests/percent_advice.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/risk_points.hpp"

namespace varnoke::plan {

constexpr double INSPECTION_DEFAULT_BETA = 0.10;

struct DesignInput {
    ModelInput model;
    RiskInput risks;                    // the consumer's point is also the LTPD of least inspection
    std::optional<std::string> stages;  // "1" or "2"
    // The plan of least inspection:
    std::optional<std::string> lot_size;         // --lot-size N
    std::optional<std::string> aoql;             // percent
    std::optional<std::string> process_average;  // percent, required
};

struct TwoPointDesignRequest {
    exact::Model model;
    RiskPoints risks;
    int stages = 1;
    std::optional<PercentAdvice> advice;
};

struct LeastInspectionRequest {
    exact::Model model;
    std::int64_t lot = 0;
    double process_average_percent = 0.0;
    std::optional<double> ltpd_percent;  // else an AOQL design
    double beta = INSPECTION_DEFAULT_BETA;
    double aoql_percent = 0.0;
    int stages = 1;
    std::optional<PercentAdvice> advice;
};

using DesignRequest = std::variant<TwoPointDesignRequest, LeastInspectionRequest>;

Checked<DesignRequest> check_design(const DesignInput& input);

// The options of the input as typed, in a fixed order ("lot", "poisson",
// "aql", "uql", ...), for a command line that says the same.
std::vector<TypedOption> typed_options(const DesignInput& input);

}  // namespace varnoke::plan
