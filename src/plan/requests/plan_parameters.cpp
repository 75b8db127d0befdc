#include "plan/requests/plan_parameters.hpp"

#include "numerics/fixed_effort/yield_range.hpp"
#include "plan/requests/curve_request.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

double read_sampling_fraction(const std::string& text, const std::string& parameter) {
    require_value(text, parameter);
    double f = 0.0;
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) {
        f = read_real(text, parameter);
    } else {
        const std::string top = text.substr(0, slash), bottom = text.substr(slash + 1);
        const auto count = [&](const std::string& part) {
            try {
                return read_count(part, parameter, "the fraction's number");
            } catch (RequestFailure& failure) {
                failure.error.value = text;
                failure.error.problem = text + " is not a fraction (write 0.25 or 1/4)";
                throw;
            }
        };
        const std::int64_t a = count(top), b = count(bottom);
        if (b == 0) refuse(parameter, text, "the fraction's denominator is 0");
        f = static_cast<double>(a) / static_cast<double>(b);
    }
    if (!(f > 0.0 && f <= 1.0)) refuse(parameter, text, "the sampling fraction must lie in (0, 1]");
    return f;
}

std::int64_t read_positive_count(const std::string& text, const std::string& parameter,
                                 const std::string& what) {
    const std::int64_t value = read_count(text, parameter, what);
    if (value < 1) refuse(parameter, text, what + " must be at least 1");
    return value;
}

std::vector<double> read_at_percents(const std::string& text, const exact::Model& model) {
    std::vector<double> percents = read_percent_list(text, "at");
    if (percents.size() > MAX_AT_POINTS)
        refuse("at", "", "at most " + std::to_string(MAX_AT_POINTS) + " percents in one list");
    const double limit = quality_scale_limit(model);
    for (const double p : percents) {
        if (!(p >= 0.0 && p <= limit)) {
            refuse("at", text,
                   model.kind == exact::ModelKind::poisson
                       ? std::string("every value must be at least 0")
                       : std::string("every percent must lie in 0 ... 100"));
        }
    }
    return percents;
}

double read_level_yield(const std::optional<std::string>& text, double otherwise) {
    if (!text) return otherwise;
    const double y = read_real(*text, "yield");
    if (!(y >= fixed_effort::LOWEST_YIELD_FRACTION && y <= fixed_effort::HIGHEST_YIELD_FRACTION))
        refuse("yield", *text, "the yield fraction is outside 0.75 ... 0.99");
    return y;
}

std::optional<std::int64_t> read_lot_for_sample(const ModelInput& model,
                                                const std::optional<std::string>& lot_size,
                                                std::int64_t sample) {
    if (lot_size && model.lot)
        refuse("lot-size", *lot_size, "--lot and --lot-size exclude each other",
               {"",
                "the model's lot of N units is the lot size already: leave this empty, or choose the "
                "binomial or the Poisson model"});
    const std::optional<std::string>& text = lot_size ? lot_size : model.lot;
    if (!text) return std::nullopt;
    const std::string parameter = lot_size ? "lot-size" : "lot";
    const std::int64_t lot = read_lot_size(*text, parameter);
    if (lot < sample)
        refuse(parameter, *text, "the sample of " + std::to_string(sample) + " units is larger than the lot");
    return lot;
}

}  // namespace varnoke::plan
