#include "plan/serve/api_answer.hpp"

namespace varnoke::plan {

std::optional<std::string> optional_value(const Query& query, const std::string& name) {
    const std::string* value = value_of(query, name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(*value);
}

bool read_switch(const Query& query, const std::string& name) {
    const std::string* value = value_of(query, name);
    if (value == nullptr || *value == "0" || *value == "false") return false;
    if (value->empty() || *value == "1" || *value == "true") return true;
    refuse(name, *value, "is a switch: give 1 or true, or leave it out");
}

}  // namespace varnoke::plan
