#include "plan/requests/request_error.hpp"

namespace varnoke::plan {

std::string command_line_message(const RequestError& error) {
    std::string name = error.parameter == "plan" ? std::string("plan") : "--" + error.parameter;
    if (!error.value.empty()) name += " " + error.value;
    return name + ": " + error.problem;
}

}  // namespace varnoke::plan
