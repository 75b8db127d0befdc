#include "plan/requests/risk_points.hpp"

#include "numerics/fixed_effort/yield_range.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

namespace {

constexpr double DEFAULT_RISK = 0.05;

// The page has one field for the consumer's point, whatever its name.
constexpr const char* CONSUMER_FIELD = "uql";

double risk(const std::optional<std::string>& text, const char* parameter, double otherwise) {
    if (!text) return otherwise;
    const double r = read_real(*text, parameter);
    if (!(r > 0.0 && r < 0.5))
        refuse(parameter, *text, "the risk is outside (0, 0.5)", {"", "give a risk above 0 and below 0.5"});
    return r;
}

}  // namespace

std::optional<TypedOption> consumer_point(const RiskInput& input) {
    std::optional<TypedOption> given;
    for (const auto& [name, value] :
         {std::pair{"uql", &input.uql}, {"rql", &input.rql}, {"ltpd", &input.ltpd}}) {
        if (!*value) continue;
        if (given) {
            refuse(name, **value,
                   "--" + given->name + " and --" + name + " name the same point, the consumer's: give one",
                   {CONSUMER_FIELD, "RQL and LTPD name the same point, the consumer's: give one value"});
        }
        given = TypedOption{name, **value};
    }
    return given;
}

RiskPoints read_risk_points(const RiskInput& input) {
    RiskPoints risks;
    if (!input.aql)
        refuse("aql", "", "the point --aql P is required", {"", "give the producer's point, in percent"});
    risks.aql_percent = read_percent(*input.aql, "aql");
    const std::optional<TypedOption> consumer = consumer_point(input);
    if (!consumer)
        refuse("uql", "", "the point --uql P is required",
               {CONSUMER_FIELD, "give the consumer's point, in percent"});
    risks.uql_percent =
        on_page_field(CONSUMER_FIELD, [&] { return read_percent(consumer->value, consumer->name); });
    if (!(risks.aql_percent < risks.uql_percent)) {
        refuse("aql", *input.aql,
               "the producer's point must be below --" + consumer->name + " " + consumer->value,
               {CONSUMER_FIELD,
                "the consumer's point must be above the AQL P1 (" + number_text(risks.aql_percent) + " %)"});
    }
    double both = DEFAULT_RISK;
    if (!input.alpha && !input.beta) risks.yield = 1.0 - DEFAULT_RISK;
    if (input.yield) {
        if (input.alpha || input.beta)
            refuse("yield", *input.yield, "--yield excludes --alpha and --beta",
                   {"", "a yield sets both risks: leave \u03b1 and \u03b2 empty, or the yield"});
        const double y = read_real(*input.yield, "yield");
        // Risks and the yield are open intervals: a risk of 0 needs an infinite
        // sample, and one of 0.5 or more is no protection.
        if (!(y > 0.5 && y < 1.0))
            refuse("yield", *input.yield, "the yield fraction is outside (0.5, 1)",
                   {"", "give a yield fraction above 0.5 and below 1"});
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
