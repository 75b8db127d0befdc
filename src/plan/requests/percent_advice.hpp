// Percent or fraction: every quality of varnoke-plan is in percent, where
// textbooks, R and JASP often write a fraction (0.01 for 1 %). A request
// whose qualities all read as plausible fractions (each below 0.1, none
// typed with a percent sign) is answered as typed, in percent, with a word
// that says so and how to ask for the fractions' meaning.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plan/requests/risk_points.hpp"

namespace varnoke::plan {

// Below this, a quality typed without a percent sign may be a fraction.
constexpr double FRACTION_LIKE_BELOW = 0.1;

struct PercentAdvice {
    // For standard error: "--aql 0.01 and --uql 0.05 are percent ...; for the
    // fractions 0.01 and 0.05, that is 1 % and 5 %: varnoke-plan design --aql 1 --uql 5".
    std::string command_line;
    // The same without options, for the classroom page and the JSON documents.
    std::string words;
};

// `command` is the program and subcommand ("varnoke-plan design"), `arguments`
// the request's plans (left as they are), `options` every option of the
// request as typed, in order (a switch has an empty value), and `qualities`
// the names of the options that are qualities in percent.
std::optional<PercentAdvice> percent_advice(const std::string& command,
                                            const std::vector<std::string>& arguments,
                                            const std::vector<TypedOption>& options,
                                            const std::vector<std::string>& qualities);

}  // namespace varnoke::plan
