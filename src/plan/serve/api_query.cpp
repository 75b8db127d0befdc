#include "plan/serve/api_query.hpp"

#include <algorithm>
#include <set>
#include <string>

namespace varnoke::plan {

namespace {

std::string parameter_names(const ApiEndpoint& endpoint) {
    std::string names;
    for (const ApiParameter& parameter : endpoint.parameters) {
        if (!names.empty()) names += ", ";
        names += parameter.name;
    }
    return names.empty() ? "none" : names;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percent_decoded(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
            hex_digit(text[i + 2]) >= 0) {
            result.push_back(static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2])));
            i += 2;
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

Query parse_query(std::string_view target) {
    Query query;
    const std::size_t mark = target.find('?');
    if (mark == std::string_view::npos) return query;
    std::string_view rest = target.substr(mark + 1);
    const std::size_t fragment = rest.find('#');
    if (fragment != std::string_view::npos) rest = rest.substr(0, fragment);
    while (!rest.empty()) {
        const std::size_t end = rest.find('&');
        const std::string_view item = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (item.empty()) continue;
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            query.push_back({percent_decoded(item), ""});
        } else {
            query.push_back(
                {percent_decoded(item.substr(0, equals)), percent_decoded(item.substr(equals + 1))});
        }
    }
    return query;
}

std::optional<ApiAnswer> check_query(const ApiEndpoint& endpoint, const Query& query) {
    if (query.size() > MAX_QUERY_PARAMETERS) {
        return refusal(RequestError{
            query[MAX_QUERY_PARAMETERS].name, "",
            "too many parameters: at most " + std::to_string(MAX_QUERY_PARAMETERS) + " in one request"});
    }
    std::set<std::string> seen;
    for (const QueryParameter& given : query) {
        if (given.name.empty())
            return refusal(RequestError{"query", given.value, "holds a value without a parameter name"});
        const auto known = std::find_if(endpoint.parameters.begin(), endpoint.parameters.end(),
                                        [&](const ApiParameter& p) { return p.name == given.name; });
        if (known == endpoint.parameters.end()) {
            return refusal(RequestError{given.name, "",
                                        "is not a parameter of /api/" + endpoint.name + " (it takes " +
                                            parameter_names(endpoint) + ")"});
        }
        if (given.value.size() > MAX_QUERY_VALUE_LENGTH) {
            return refusal(RequestError{
                given.name, "",
                "value too long: at most " + std::to_string(MAX_QUERY_VALUE_LENGTH) + " characters"});
        }
        if (!known->repeatable && !seen.insert(given.name).second) {
            return refusal(RequestError{given.name, given.value, "is given more than once"});
        }
    }
    return std::nullopt;
}

}  // namespace varnoke::plan
