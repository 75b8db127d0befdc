// What is wrong with a request, whether it came from the command line or the
// classroom page: the parameter it concerns, its value as typed and the
// problem, in the command line's words; beside them the same refusal in the
// page's words, on the field of the page where it belongs. A check refuses
// with refuse(), anywhere below it; checked() is the one place where that
// refusal becomes a value.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace varnoke::plan {

// A refusal as the classroom page shows it: beside the page's field `field`
// (the page names its fields as the API names its parameters: "uql",
// "lot-size", ...), one sentence that speaks of the page's fields by their
// labels ("AQL P1", "RQL / LTPD P2", "lot size") and never of options.
struct PageWords {
    std::string field;    // empty: the parameter's own field
    std::string message;  // empty: the command line's clause stands
};

struct RequestError {
    RequestError() = default;
    RequestError(std::string parameter_, std::string value_, std::string problem_, PageWords page_ = {})
        : parameter(std::move(parameter_)),
          value(std::move(value_)),
          problem(std::move(problem_)),
          page(std::move(page_)) {}

    std::string parameter;  // "plan", "lot", "yield", ...: the option's name without dashes
    std::string value;      // as typed; empty when the problem is not one value's
    std::string problem;    // a clause that says what is wrong
    PageWords page;

    // The field of the page where the refusal belongs.
    std::string page_field() const { return page.field.empty() ? parameter : page.field; }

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

[[noreturn]] inline void refuse(std::string parameter, std::string value, std::string problem,
                                PageWords page = {}) {
    throw RequestFailure(
        RequestError{std::move(parameter), std::move(value), std::move(problem), std::move(page)});
}

[[noreturn]] inline void refuse_beyond_work_limit(std::string parameter, std::string value,
                                                  std::string problem) {
    RequestError error{std::move(parameter), std::move(value), std::move(problem)};
    error.beyond_work_limit = true;
    throw RequestFailure(std::move(error));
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

// Runs `read`; a refusal from it is shown on the page's field `field` (one
// field of the page may stand for two options, as the lot size of least
// inspection stands for --lot and --lot-size).
template <class Read>
auto on_page_field(const std::string& field, Read&& read) -> std::invoke_result_t<Read> {
    try {
        return read();
    } catch (RequestFailure& failure) {
        failure.error.page.field = field;
        throw;
    }
}

// "plan 50/1/4: <problem>", "--lot 40: <problem>", "--svg: <problem>" (an empty value).
std::string command_line_message(const RequestError& error);

}  // namespace varnoke::plan
