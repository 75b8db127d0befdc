#include "plan/serve/api_schemes.hpp"

#include <optional>
#include <stdexcept>
#include <string>

#include "plan/commands/scheme_oc.hpp"
#include "plan/output/scheme_oc_json.hpp"
#include "plan/requests/scheme_oc_request.hpp"

namespace varnoke::plan {

namespace {

std::optional<std::string> given(const Query& query, const std::string& name) {
    const std::string* value = value_of(query, name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(*value);
}

// A switch as the other endpoints read theirs: absent, 0 or false is off;
// present without a value, 1 or true is on.
bool switched_on(const Query& query, const std::string& name) {
    const std::string* value = value_of(query, name);
    if (value == nullptr || *value == "0" || *value == "false") return false;
    if (value->empty() || *value == "1" || *value == "true") return true;
    refuse(name, *value, "is a switch: give 1 or true, or leave it out");
}

ApiAnswer scheme_oc_answer(const Query& query) {
    const Checked<SchemeOcInput> input = checked([&] {
        SchemeOcInput in;
        in.standard =
            StandardInput{given(query, "lot"),          given(query, "level"),       given(query, "aql"),
                          given(query, "inspection"),   given(query, "stages"),      given(query, "yield"),
                          switched_on(query, "finite"), switched_on(query, "scheme")};
        in.at = given(query, "at");
        return in;
    });
    if (const RequestError* error = std::get_if<RequestError>(&input)) return refusal(*error);
    const Checked<SchemeOcRequest> request = check_scheme_oc(std::get<SchemeOcInput>(input));
    if (const RequestError* error = std::get_if<RequestError>(&request)) return refusal(*error);
    const std::optional<SchemeOcResult> result = compute_scheme_oc(std::get<SchemeOcRequest>(request));
    if (!result) throw std::runtime_error(standard::BROKEN_TABLE_MESSAGE);
    return ApiAnswer{200, nlohmann::json(scheme_oc_document(std::get<SchemeOcRequest>(request), *result))};
}

}  // namespace

ApiEndpoint with_scheme_oc(ApiEndpoint standard) {
    standard.parameters.push_back({"scheme-oc"});
    standard.parameters.push_back({"at"});
    standard.answer = [plain = standard.answer](const Query& query) {
        Checked<bool> wanted = checked([&] { return switched_on(query, "scheme-oc"); });
        if (const RequestError* error = std::get_if<RequestError>(&wanted)) return refusal(*error);
        if (std::get<bool>(wanted)) return scheme_oc_answer(query);
        if (value_of(query, "at") != nullptr)
            return refusal(RequestError{"at", *value_of(query, "at"), ONLY_WITH_SCHEME_OC});
        return plain(query);
    };
    return standard;
}

}  // namespace varnoke::plan
