// The csp commands without their command line: a CSP-1 or CSP-2 plan's AOQL
// and at a quality its AFI, AOQ and fraction passed under sampling; the
// smallest i for an AOQL, for one f or for each of the MIL-STD-1235
// fractions.
#pragma once

#include <functional>
#include <vector>

#include "numerics/exact/continuous/continuous_sampling.hpp"
#include "plan/commands/percent_axis.hpp"
#include "plan/commands/quality_rows.hpp"
#include "plan/requests/csp_request.hpp"

namespace varnoke::plan {

// The sampling fractions of MIL-STD-1235's code letters A ... K.
inline constexpr double STANDARD_FRACTIONS[] = {1.0 / 2,  1.0 / 3,  1.0 / 4,  1.0 / 5,   1.0 / 7,  1.0 / 10,
                                                1.0 / 15, 1.0 / 25, 1.0 / 50, 1.0 / 100, 1.0 / 200};

struct CspResult {
    double aoql_percent = 0.0;
    double aoql_at_percent = 0.0;
    PercentAxis axis;
};

CspResult compute_csp(const CspRequest& request);

// AFI and the fraction passed as fractions, the AOQ in percent.
exact::ContinuousPoint csp_values(const CspRequest& request, double percent);

void for_each_csp_row(const CspRequest& request, const CspResult& result,
                      const std::function<void(const QualityRow&)>& visit);

struct CspDesignRow {
    double f = 0.0;
    exact::ContinuousDesign design;
};

struct CspDesignResult {
    std::vector<CspDesignRow> rows;  // one per f: the request's, or the standard fractions
};

CspDesignResult design_csp(const CspDesignRequest& request);

}  // namespace varnoke::plan
