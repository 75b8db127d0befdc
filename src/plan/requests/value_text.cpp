#include "plan/requests/value_text.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "plan/requests/request_error.hpp"

namespace varnoke::plan {

namespace {

std::string quoted(const std::string& typed) {
    return "\u201c" + typed + "\u201d";
}

std::string_view trimmed_end(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

}  // namespace

void require_value(std::string_view text, const std::string& parameter) {
    if (text.empty()) refuse(parameter, "", "the value is empty", {"", "give a value"});
}

std::int64_t read_count(std::string_view text, const std::string& parameter, const std::string& what) {
    require_value(text, parameter);
    const std::string typed(text);
    // A minus before digits is a number, but not a count: say so rather
    // than call it no number.
    if (text.size() > 1 && text[0] == '-' &&
        text.find_first_not_of("0123456789", 1) == std::string_view::npos)
        refuse(parameter, typed, what + " " + typed + " is negative: it is a count",
               {"", "the " + what + " " + quoted(typed) + " cannot be negative"});
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            refuse(parameter, typed, what + " " + typed + " is not a whole decimal number",
                   {"", "the " + what + " " + quoted(typed) + " is not a whole number"});
        value = value * 10 + (c - '0');
        if (value > MAX_COUNT) {
            refuse(parameter, typed, what + " " + typed + " is above " + std::to_string(MAX_COUNT),
                   {"", "the " + what + " can be at most 1,000,000,000"});
        }
    }
    return value;
}

double read_real(std::string_view text, const std::string& parameter) {
    require_value(text, parameter);
    const std::string typed(text);
    const PageWords not_a_number{"", quoted(typed) + " is not a number"};
    // Digits, one point, an exponent: what strtod reads besides hexadecimal,
    // infinity and NaN, which are refused before it sees them.
    for (const char c : text) {
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        if (!allowed) refuse(parameter, typed, typed + " is not a decimal number", not_a_number);
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(typed.c_str(), &end);
    if (end != typed.c_str() + typed.size())
        refuse(parameter, typed, typed + " is not a decimal number", not_a_number);
    if (!std::isfinite(value) || errno == ERANGE)
        refuse(parameter, typed, typed + " is out of range", {"", quoted(typed) + " is out of range"});
    return value;
}

std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

bool has_percent_sign(std::string_view text) {
    text = trimmed_end(text);
    return !text.empty() && text.back() == '%';
}

double read_percent_value(std::string_view text, const std::string& parameter) {
    if (!has_percent_sign(text)) return read_real(text, parameter);
    std::string_view number = trimmed_end(text);
    number.remove_suffix(1);
    number = trimmed_end(number);
    try {
        return read_real(number, parameter);
    } catch (RequestFailure& failure) {
        failure.error.value = std::string(text);  // as typed, with its percent sign
        throw;
    }
}

double read_percent(std::string_view text, const std::string& parameter) {
    const double p = read_percent_value(text, parameter);
    if (!(p > 0.0 && p < 100.0))
        refuse(parameter, std::string(text), "the percent is outside (0, 100)",
               {"", "give a percent above 0 and below 100"});
    return p;
}

std::vector<double> read_percent_list(std::string_view text, const std::string& parameter) {
    require_value(text, parameter);
    std::vector<double> values;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item =
            text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        if (item.empty())
            refuse(parameter, std::string(text), "an empty item in the list",
                   {"", "an empty item in the list: write the percents apart with commas, 0.5,1,2"});
        values.push_back(read_percent_value(item, parameter));
        if (comma == std::string_view::npos) return values;
        start = comma + 1;
    }
}

}  // namespace varnoke::plan
