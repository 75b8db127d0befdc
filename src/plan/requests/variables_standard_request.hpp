// What `standard --variables` is asked, as typed and as checked: a lot, an
// inspection level, an AQL of the variables standard's tables, the
// inspection, whether the variability is known, one or two limits, the form
// of the plan, and the yield of the levels the plans found are judged by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "plan/requests/request_error.hpp"
#include "plan/standard/variables_tables.hpp"

namespace varnoke::plan {

struct VariablesStandardInput {
    std::optional<std::string> lot;         // at least the first lot of Table A-2
    std::optional<std::string> level;       // the edition's levels (MIL-STD-414: I ... V, IV by default)
    std::optional<std::string> aql;         // one of the AQLs of the inspection's table
    std::optional<std::string> inspection;  // normal (default), tightened, reduced
    std::optional<std::string> sigma;       // unknown (default) or known
    std::optional<std::string> limits;      // 1 (default) or 2
    std::optional<std::string> edition;     // 414 (default) or z1.9
    std::optional<std::string> yield;       // between 0.5 and 1 (0.95)
    bool m = false;                         // one limit by Form 2 (M) instead of Form 1 (k)
    bool scheme = false;                    // normal, tightened and reduced together
};

struct VariablesStandardRequest {
    standard::VariablesEdition edition = standard::VariablesEdition::mil_std_414;
    std::int64_t lot = 0;
    std::size_t level = 0;  // index in the edition's levels
    double aql = 0.0;       // percent, as typed
    standard::VariablesInspection inspection = standard::VariablesInspection::normal;
    standard::VariablesSigma sigma = standard::VariablesSigma::unknown;
    int limits = 1;
    // Form 2 with two limits always, with one limit on --m.
    standard::VariablesForm form = standard::VariablesForm::k;
    double yield = 0.95;
    bool scheme = false;
};

Checked<VariablesStandardRequest> check_variables_standard(const VariablesStandardInput& input);

}  // namespace varnoke::plan
