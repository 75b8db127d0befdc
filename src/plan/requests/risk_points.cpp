#include "plan/requests/risk_points.hpp"

#include "numerics/fixed_effort/yield_range.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

namespace {

constexpr double DEFAULT_RISK = 0.05;

double percent_point(const std::optional<std::string>& text, const char* parameter) {
    if (!text) refuse(parameter, "", std::string("the point --") + parameter + " P is required");
    return read_percent(*text, parameter);
}

double risk(const std::optional<std::string>& text, const char* parameter, double otherwise) {
    if (!text) return otherwise;
    const double r = read_real(*text, parameter);
    if (!(r > 0.0 && r < 0.5)) refuse(parameter, *text, "the risk is outside (0, 0.5)");
    return r;
}

}  // namespace

RiskPoints read_risk_points(const RiskInput& input) {
    RiskPoints risks;
    risks.aql_percent = percent_point(input.aql, "aql");
    risks.uql_percent = percent_point(input.uql, "uql");
    if (!(risks.aql_percent < risks.uql_percent)) {
        refuse("aql", *input.aql, "the producer's point must be below --uql " + *input.uql);
    }
    double both = DEFAULT_RISK;
    if (!input.alpha && !input.beta) risks.yield = 1.0 - DEFAULT_RISK;
    if (input.yield) {
        if (input.alpha || input.beta) refuse("yield", *input.yield, "--yield excludes --alpha and --beta");
        const double y = read_real(*input.yield, "yield");
        // Risks and the yield are open intervals: a risk of 0 needs an infinite
        // sample, and one of 0.5 or more is no protection.
        if (!(y > 0.5 && y < 1.0)) refuse("yield", *input.yield, "the yield fraction is outside (0.5, 1)");
        both = 1.0 - y;
        risks.yield = y;
    }
    risks.alpha = risk(input.alpha, "alpha", both);
    risks.beta = risk(input.beta, "beta", both);
    return risks;
}

std::optional<double> varnoke_yield(const RiskPoints& risks) {
    if (!risks.yield) return std::nullopt;
    const double y = *risks.yield;
    if (!(y >= fixed_effort::LOWEST_YIELD_FRACTION && y <= fixed_effort::HIGHEST_YIELD_FRACTION))
        return std::nullopt;
    return y;
}

}  // namespace varnoke::plan
