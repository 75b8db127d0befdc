// One answer of the classroom page's JSON API: a named endpoint, the query
// parameters it takes, and the function that turns them into a JSON document
// or a refusal that names the parameter at fault.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "plan/requests/request_error.hpp"

namespace varnoke::plan {

// A query's parameters in the order they came; a name may come more than once.
struct QueryParameter {
    std::string name;
    std::string value;
};
using Query = std::vector<QueryParameter>;

struct ApiAnswer {
    int status = 200;  // 200, or 400 for a request that cannot be answered
    nlohmann::json body;
};

struct ApiParameter {
    std::string name;         // as on the command line, without the dashes
    bool repeatable = false;  // may be given more than once (the plans)
};

struct ApiEndpoint {
    std::string name;  // served at /api/<name>
    std::vector<ApiParameter> parameters;
    // May run long (a design search): the server runs only a few of these at
    // once, so that they cannot take every worker from the short requests.
    bool long_running = false;
    std::function<ApiAnswer(const Query&)> answer;
};

// The 400 answer to a request the command would refuse: the error document
// (error_json) that names the parameter.
ApiAnswer refusal(const RequestError& error);

// The values of `name`, in order.
std::vector<std::string> values_of(const Query& query, const std::string& name);

// The value of `name` if it was given (at most once: the server checks).
const std::string* value_of(const Query& query, const std::string& name);

}  // namespace varnoke::plan
