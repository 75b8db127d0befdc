// What `standard --scheme-oc` is asked, as typed and as checked: the
// standard's look-up (lot, level, AQL, single, double or multiple sampling,
// yield) and the qualities of the table. The scheme runs normal and
// tightened inspection together under the switching rules, for a process of
// constant quality, so --inspection, --finite and --scheme do not go with it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plan/requests/request_error.hpp"
#include "plan/requests/standard_request.hpp"

namespace varnoke::plan {

struct SchemeOcInput {
    StandardInput standard;
    std::optional<std::string> at;  // "P,P,...": these percents instead of the grid
};

struct SchemeOcRequest {
    StandardRequest standard;        // its inspection is normal; tightened comes with it
    std::vector<double> at_percent;  // empty: the grid and the scheme's level rows
};

Checked<SchemeOcRequest> check_scheme_oc(const SchemeOcInput& input);

// What an option of the scheme OC given without it is told.
inline constexpr const char* ONLY_WITH_SCHEME_OC = "only with the scheme's OC (--scheme-oc)";

}  // namespace varnoke::plan
