#include "plan/api_endpoint.hpp"

namespace varnoke::plan {

ApiAnswer refusal(const std::string& parameter, const std::string& value, const std::string& problem) {
    std::string message = parameter;
    if (!value.empty()) message += " " + value;
    message += ": " + problem;
    return ApiAnswer{
        400, nlohmann::json{
                 {"error",
                  {{"parameter", parameter}, {"value", value}, {"problem", problem}, {"message", message}}}}};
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
