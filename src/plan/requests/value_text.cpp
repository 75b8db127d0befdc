#include "plan/requests/value_text.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "plan/requests/request_error.hpp"

namespace varnoke::plan {

void require_value(std::string_view text, const std::string& parameter) {
    if (text.empty()) refuse(parameter, "", "the value is empty");
}

std::int64_t read_count(std::string_view text, const std::string& parameter, const std::string& what) {
    require_value(text, parameter);
    const std::string typed(text);
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            refuse(parameter, typed, what + " " + typed + " is not a whole decimal number");
        value = value * 10 + (c - '0');
        if (value > MAX_COUNT) {
            refuse(parameter, typed, what + " " + typed + " is above " + std::to_string(MAX_COUNT));
        }
    }
    return value;
}

double read_real(std::string_view text, const std::string& parameter) {
    require_value(text, parameter);
    const std::string typed(text);
    // Digits, one point, an exponent: what strtod reads besides hexadecimal,
    // infinity and NaN, which are refused before it sees them.
    for (const char c : text) {
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        if (!allowed) refuse(parameter, typed, typed + " is not a decimal number");
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(typed.c_str(), &end);
    if (end != typed.c_str() + typed.size()) refuse(parameter, typed, typed + " is not a decimal number");
    if (!std::isfinite(value) || errno == ERANGE) refuse(parameter, typed, typed + " is out of range");
    return value;
}

double read_percent(std::string_view text, const std::string& parameter) {
    const double p = read_real(text, parameter);
    if (!(p > 0.0 && p < 100.0)) refuse(parameter, std::string(text), "the percent is outside (0, 100)");
    return p;
}

std::vector<double> read_real_list(std::string_view text, const std::string& parameter) {
    require_value(text, parameter);
    std::vector<double> values;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item =
            text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        if (item.empty()) refuse(parameter, std::string(text), "an empty item in the list");
        values.push_back(read_real(item, parameter));
        if (comma == std::string_view::npos) return values;
        start = comma + 1;
    }
}

}  // namespace varnoke::plan
