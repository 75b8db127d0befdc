#include "plan/requests/percent_advice.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

namespace {

bool is_quality(const std::vector<std::string>& qualities, const std::string& name) {
    return std::find(qualities.begin(), qualities.end(), name) != qualities.end();
}

// The value of a quality typed as a plain number, without a percent sign
// (the request's check has read it already), or nothing.
std::optional<double> plain_number(const std::string& typed) {
    if (typed.empty() || has_percent_sign(typed)) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(typed.c_str(), &end);
    if (end != typed.c_str() + typed.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

}  // namespace

std::optional<PercentAdvice> percent_advice(const std::string& command,
                                            const std::vector<std::string>& arguments,
                                            const std::vector<TypedOption>& options,
                                            const std::vector<std::string>& qualities) {
    std::vector<std::string> typed_options, typed_values, as_percent, as_fraction, scaled;
    std::vector<std::string> replacements;  // each quality's value in the command of the fractions
    for (const TypedOption& option : options) {
        if (!is_quality(qualities, option.name)) continue;
        const std::optional<double> value = plain_number(option.value);
        if (!value || *value < 0.0 || *value >= FRACTION_LIKE_BELOW) return std::nullopt;
        if (*value == 0.0) {  // the same as a percent or a fraction
            replacements.push_back(option.value);
            continue;
        }
        typed_options.push_back("--" + option.name + " " + option.value);
        typed_values.push_back(option.value);
        as_percent.push_back(option.value + " %");
        scaled.push_back(number_text(*value * 100.0));
        replacements.push_back(scaled.back());
        as_fraction.push_back(scaled.back() + " %");
    }
    if (typed_options.empty()) return std::nullopt;

    std::string fractions_command = command;
    for (const std::string& argument : arguments)
        fractions_command += " " + argument;
    std::size_t next = 0;
    for (const TypedOption& option : options) {
        fractions_command += " --" + option.name;
        if (is_quality(qualities, option.name)) {
            fractions_command += " " + replacements[next++];
        } else if (!option.value.empty()) {
            fractions_command += " " + option.value;
        }
    }
    const bool one = typed_options.size() == 1;
    PercentAdvice advice;
    advice.command_line = "warning: " + listed(typed_options) + (one ? " is" : " are") +
                          " read as percent (" + listed(as_percent) + "); for the fraction" +
                          (one ? " " : "s ") + listed(typed_values) + ", that is " + listed(as_fraction) +
                          ", type: " + fractions_command;
    advice.words = listed(typed_values) + (one ? " is" : " are") + " read as percent (" + listed(as_percent) +
                   "); if " + (one ? "it is a fraction" : "they are fractions") + ", that is " +
                   listed(as_fraction) + ", give " + listed(scaled);
    return advice;
}

}  // namespace varnoke::plan
