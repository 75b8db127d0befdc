// What every endpoint of the special plans does with its query: the
// command's options read from it (strings as typed, switches as 1 or
// true), and the one path from the query to the command's --json
// document: the query into the command's input, the command's own check,
// the document, a refusal of either as the 400 answer.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "plan/requests/model.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/risk_points.hpp"
#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

inline std::optional<std::string> query_value(const Query& query, const std::string& name) {
    const std::string* value = value_of(query, name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(*value);
}

// A switch of the command line (--poisson): present with no value, 1 or
// true turns it on; 0 or false leaves it off.
inline bool query_switch(const Query& query, const std::string& name) {
    const std::string* value = value_of(query, name);
    if (value == nullptr || *value == "0" || *value == "false") return false;
    if (value->empty() || *value == "1" || *value == "true") return true;
    refuse(name, *value, "is a switch: give 1 or true, or leave it out");
}

inline ModelInput query_model(const Query& query) {
    return ModelInput{query_value(query, "lot"), query_switch(query, "poisson")};
}

inline RiskInput query_risks(const Query& query) {
    return RiskInput{query_value(query, "aql"), query_value(query, "uql"), query_value(query, "yield"),
                     query_value(query, "alpha"), query_value(query, "beta")};
}

template <class Input, class Request, class Document>
ApiAnswer answer_with(const Checked<Input>& input, Checked<Request> (*check)(const Input&),
                      Document document) {
    if (const RequestError* error = std::get_if<RequestError>(&input)) return refusal(*error);
    const Checked<Request> request = check(std::get<Input>(input));
    if (const RequestError* error = std::get_if<RequestError>(&request)) return refusal(*error);
    return ApiAnswer{200, nlohmann::json(document(std::get<Request>(request)))};
}

}  // namespace varnoke::plan
