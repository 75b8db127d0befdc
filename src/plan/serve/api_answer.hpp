// What every endpoint of the JSON API shares: reading the query's values
// and switches, and the one path from a query to the command's document.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "plan/requests/request_error.hpp"
#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

// The value of `name`, if it was given.
std::optional<std::string> optional_value(const Query& query, const std::string& name);

// A switch of the command line (--poisson): present with no value, 1 or
// true turns it on; 0 or false leaves it off; refuse() otherwise.
bool read_switch(const Query& query, const std::string& name);

// The one path of every endpoint: the query read into the command's input,
// the command's own check, and the document its --json prints; a refusal of
// either becomes the 400 answer.
template <class Input, class Request, class Document>
ApiAnswer answer(const Checked<Input>& input, Checked<Request> (*check)(const Input&), Document document) {
    if (const RequestError* error = std::get_if<RequestError>(&input)) return refusal(*error);
    const Checked<Request> request = check(std::get<Input>(input));
    if (const RequestError* error = std::get_if<RequestError>(&request)) return refusal(*error);
    return ApiAnswer{200, nlohmann::json(document(std::get<Request>(request)))};
}

}  // namespace varnoke::plan
