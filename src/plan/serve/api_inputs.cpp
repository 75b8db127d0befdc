#include "plan/serve/api_inputs.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace varnoke::plan {

std::optional<std::string> optional_value(const Query& query, const std::string& name) {
    const std::string* value = value_of(query, name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(*value);
}

bool read_switch(const Query& query, const std::string& name) {
    const std::string* value = value_of(query, name);
    if (value == nullptr || *value == "0" || *value == "false") return false;
    if (value->empty() || *value == "1" || *value == "true") return true;
    refuse(name, *value, "is a switch: give 1 or true, or leave it out",
           {"", "give 1 or true, or leave it out"});
}

ModelInput model_input(const Query& query) {
    return ModelInput{optional_value(query, "lot"), read_switch(query, "poisson")};
}

RiskInput risk_input(const Query& query) {
    return RiskInput{optional_value(query, "aql"),   optional_value(query, "uql"),
                     optional_value(query, "rql"),   optional_value(query, "ltpd"),
                     optional_value(query, "yield"), optional_value(query, "alpha"),
                     optional_value(query, "beta")};
}

CurveInput curve_input(const Query& query) {
    return CurveInput{values_of(query, "plan"),          model_input(query),
                      optional_value(query, "yield"),    optional_value(query, "at"),
                      optional_value(query, "lot-size"), optional_value(query, "curtailed")};
}

const std::vector<ApiParameter>& model_parameters() {
    static const std::vector<ApiParameter> parameters{{"lot"}, {"poisson"}};
    return parameters;
}

const std::vector<ApiParameter>& risk_parameters() {
    static const std::vector<ApiParameter> parameters{{"aql"},   {"uql"},   {"rql"}, {"ltpd"},
                                                      {"yield"}, {"alpha"}, {"beta"}};
    return parameters;
}

std::vector<ApiParameter> curve_parameters() {
    return joined({{{"plan", true}}, model_parameters(), {{"yield"}, {"at"}, {"lot-size"}, {"curtailed"}}});
}

std::vector<ApiParameter> joined(std::initializer_list<std::vector<ApiParameter>> lists) {
    std::vector<ApiParameter> all;
    for (const auto& list : lists) {
        for (const ApiParameter& parameter : list) {
            const bool known = std::any_of(all.begin(), all.end(),
                                           [&](const ApiParameter& p) { return p.name == parameter.name; });
            if (!known) all.push_back(parameter);
        }
    }
    return all;
}

std::string written_text(const std::function<void(TextOutput&)>& write) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr) throw std::bad_alloc();
    bool written = false;
    {
        TextOutput out(stream);
        write(out);
        written = out.finish();
    }
    std::fclose(stream);
    std::string text(buffer == nullptr ? "" : buffer, size);
    std::free(buffer);
    if (!written) throw std::bad_alloc();  // a memory stream fails only for want of memory
    return text;
}

}  // namespace varnoke::plan
