// The checks every API request passes before its endpoint sees it: only the
// endpoint's parameters, each at most once unless it may repeat, and bounded
// in number and length, so that no query costs more than reading it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

constexpr std::size_t MAX_QUERY_PARAMETERS = 64;
constexpr std::size_t MAX_QUERY_VALUE_LENGTH = 512;

// The parameters of a request target ("/api/curve?plan=50/2&plan=80/7"), in
// order, repeats kept (the plans "50 2 80 2" repeat "plan=2"). %XX is
// decoded; a plus sign stays a plus sign, as plans are written
// (50/1/4+50/4/5), so a blank must be sent as %20. A malformed %-sequence
// is kept as it stands, for the checks to refuse.
Query parse_query(std::string_view target);

// %XX decoded; a malformed %-sequence and a plus sign kept as they stand.
std::string percent_decoded(std::string_view text);

// The refusal of the first parameter at fault, or nothing.
std::optional<ApiAnswer> check_query(const ApiEndpoint& endpoint, const Query& query);

}  // namespace varnoke::plan
