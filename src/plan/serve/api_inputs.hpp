// How an endpoint reads its query into a command's input, and the one path
// from there to its answer: the query read into the input, the command's own
// check, and the document built from the checked request; a refusal of
// either becomes the 400 answer. Shared by every endpoint, so that each
// option is read from a query in one place.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "plan/output/text_output.hpp"
#include "plan/requests/curve_request.hpp"
#include "plan/requests/model.hpp"
#include "plan/requests/request_error.hpp"
#include "plan/requests/risk_points.hpp"
#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

std::optional<std::string> optional_value(const Query& query, const std::string& name);

// A switch of the command line (--poisson): present with no value, 1 or
// true turns it on; 0 or false leaves it off; anything else is refused.
bool read_switch(const Query& query, const std::string& name);

ModelInput model_input(const Query& query);
RiskInput risk_input(const Query& query);
// The input of curve: plan (repeated), lot, poisson, yield, at, lot-size.
CurveInput curve_input(const Query& query);

// The query parameters of the model, the risk points and curve.
const std::vector<ApiParameter>& model_parameters();
const std::vector<ApiParameter>& risk_parameters();
std::vector<ApiParameter> curve_parameters();
std::vector<ApiParameter> joined(std::initializer_list<std::vector<ApiParameter>> lists);

template <class Input, class Request, class Document>
ApiAnswer answer(const Checked<Input>& input, Checked<Request> (*check)(const Input&), Document document) {
    if (const RequestError* error = std::get_if<RequestError>(&input)) return refusal(*error);
    const Checked<Request> request = check(std::get<Input>(input));
    if (const RequestError* error = std::get_if<RequestError>(&request)) return refusal(*error);
    return ApiAnswer{200, nlohmann::json(document(std::get<Request>(request)))};
}

// What a writer of the command line's text, CSV or SVG writes, as a string.
std::string written_text(const std::function<void(TextOutput&)>& write);

}  // namespace varnoke::plan
