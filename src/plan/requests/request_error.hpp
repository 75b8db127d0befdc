// What is wrong with a request, whether it came from the command line or the
// classroom page: the parameter it concerns, its value as typed and the
// problem. A check refuses with refuse(), anywhere below it; checked() is the
// one place where that refusal becomes a value.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

namespace varnoke::plan {

struct RequestError {
    std::string parameter;  // "plan", "lot", "yield", ...: the option's name without dashes
    std::string value;      // as typed; empty when the problem is not one value's
    std::string problem;    // a clause that says what is wrong
    // A valid request that would take more work than the program allows
    // (work_limit.hpp): a failure (status 1 on the command line), not bad usage.
    bool beyond_work_limit = false;
};

struct RequestFailure : std::runtime_error {
    explicit RequestFailure(RequestError e) : std::runtime_error(e.problem), error(std::move(e)) {}
    RequestError error;
};

template <class Request>
using Checked = std::variant<Request, RequestError>;

[[noreturn]] inline void refuse(std::string parameter, std::string value, std::string problem) {
    throw RequestFailure(RequestError{std::move(parameter), std::move(value), std::move(problem)});
}

[[noreturn]] inline void refuse_beyond_work_limit(std::string parameter, std::string value,
                                                  std::string problem) {
    throw RequestFailure(RequestError{std::move(parameter), std::move(value), std::move(problem), true});
}

// Runs `check`, which builds a request or refuses: the request, or the
// refusal as a value.
template <class Check>
auto checked(Check&& check) -> Checked<std::invoke_result_t<Check>> {
    try {
        return check();
    } catch (const RequestFailure& failure) {
        return failure.error;
    }
}

// "plan 50/1/4: <problem>", "--lot 40: <problem>", "--svg: <problem>" (an empty value).
std::string command_line_message(const RequestError& error);

}  // namespace varnoke::plan
