// What `standard` is asked, as typed and as checked: a lot, an inspection
// level, a preferred AQL, the inspection, single or double sampling, and how
// the plans found are judged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "plan/requests/request_error.hpp"
#include "plan/standard/tables.hpp"

namespace varnoke::plan {

constexpr double STANDARD_DEFAULT_YIELD = 0.95;

struct StandardInput {
    std::optional<std::string> lot;         // at least 2
    std::optional<std::string> level;       // S-1 ... S-4, I, II (default), III
    std::optional<std::string> aql;         // one of the preferred AQLs
    std::optional<std::string> inspection;  // normal (default), tightened, reduced
    std::optional<std::string> stages;      // 1 (default), 2 or 7; or single, double, multiple
    std::optional<std::string> yield;       // between 0.5 and 1 (0.95)
    bool finite = false;                    // the hypergeometric model of the lot
    bool scheme = false;                    // normal, tightened and reduced together
};

struct StandardRequest {
    std::int64_t lot = 0;
    standard::Level level = standard::Level::ii;
    double aql = 0.0;
    std::size_t aql_column = 0;
    standard::Inspection inspection = standard::Inspection::normal;
    int stages = 1;
    double yield = STANDARD_DEFAULT_YIELD;
    bool finite = false;
    bool scheme = false;
};

Checked<StandardRequest> check_standard(const StandardInput& input);

}  // namespace varnoke::plan
