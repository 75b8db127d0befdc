// What `csp` and `csp design` are asked, as typed and as checked: a
// continuous sampling plan CSP-1 or CSP-2 (i, f and for CSP-2 the window
// k) with the qualities of its table; or an AOQL with the type, k and one
// f (without f, the MIL-STD-1235 fractions 1/2 ... 1/200, as a table).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/continuous/continuous_sampling.hpp"
#include "plan/requests/request_error.hpp"

namespace varnoke::plan {

struct CspInput {
    std::optional<std::string> type;  // 1 or 2
    std::optional<std::string> i;
    std::optional<std::string> f;
    std::optional<std::string> k;
    std::optional<std::string> at;
};

struct CspRequest {
    exact::ContinuousPlan plan;
    std::vector<double> at_percent;
};

Checked<CspRequest> check_csp(const CspInput& input);

struct CspDesignInput {
    std::optional<std::string> type;
    std::optional<std::string> f;
    std::optional<std::string> k;
    std::optional<std::string> aoql;  // percent
};

struct CspDesignRequest {
    exact::ContinuousPlan shape;  // type and k (its i and f are set by the design)
    std::optional<double> f;      // none: the table of the standard fractions
    double aoql_percent = 0.0;
};

Checked<CspDesignRequest> check_csp_design(const CspDesignInput& input);

}  // namespace varnoke::plan
