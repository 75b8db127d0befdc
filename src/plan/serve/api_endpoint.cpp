#include "plan/serve/api_endpoint.hpp"

#include "plan/output/json_shapes.hpp"

namespace varnoke::plan {

ApiAnswer refusal(const RequestError& error) {
    return ApiAnswer{400, error_json(error)};
}

std::vector<std::string> values_of(const Query& query, const std::string& name) {
    std::vector<std::string> values;
    for (const QueryParameter& parameter : query) {
        if (parameter.name == name) values.push_back(parameter.value);
    }
    return values;
}

const std::string* value_of(const Query& query, const std::string& name) {
    for (const QueryParameter& parameter : query) {
        if (parameter.name == name) return &parameter.value;
    }
    return nullptr;
}

}  // namespace varnoke::plan
