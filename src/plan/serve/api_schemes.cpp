#include "plan/serve/api_schemes.hpp"

#include <optional>
#include <stdexcept>
#include <string>

#include "plan/output/scheme_oc_json.hpp"
#include "plan/requests/scheme_oc_request.hpp"

namespace varnoke::plan {

namespace {

// A switch as the other endpoints read theirs: absent, 0 or false is off;
// present without a value, 1 or true is on.
bool switched_on(const Query& query, const std::string& name) {
    const std::string* value = value_of(query, name);
    if (value == nullptr || *value == "0" || *value == "false") return false;
    if (value->empty() || *value == "1" || *value == "true") return true;
    refuse(name, *value, "is a switch: give 1 or true, or leave it out");
}

}  // namespace

ApiCommand<SchemeOcInput, SchemeOcRequest, SchemeOcResult> scheme_oc_command() {
    return {
        "scheme-oc",
        {{"lot"}, {"level"}, {"aql"}, {"inspection"}, {"stages"}, {"finite"}, {"yield"}, {"scheme"}, {"at"}},
        false,
        [](const Query& query) {
            SchemeOcInput in;
            in.standard = StandardInput{optional_value(query, "lot"),    optional_value(query, "level"),
                                        optional_value(query, "aql"),    optional_value(query, "inspection"),
                                        optional_value(query, "stages"), optional_value(query, "yield"),
                                        switched_on(query, "finite"),    switched_on(query, "scheme")};
            in.at = optional_value(query, "at");
            return in;
        },
        check_scheme_oc,
        [](const SchemeOcRequest& request) {
            std::optional<SchemeOcResult> result = compute_scheme_oc(request);
            if (!result) throw std::runtime_error(standard::BROKEN_TABLE_MESSAGE);
            return std::move(*result);
        }};
}

ApiEndpoint with_scheme_oc(ApiEndpoint standard) {
    standard.parameters.push_back({"scheme-oc"});
    standard.parameters.push_back({"at"});
    const ApiEndpoint scheme = document_endpoint(scheme_oc_command(), scheme_oc_document);
    standard.answer = [plain = standard.answer, scheme = scheme.answer](const Query& query) {
        Checked<bool> wanted = checked([&] { return switched_on(query, "scheme-oc"); });
        if (const RequestError* error = std::get_if<RequestError>(&wanted)) return refusal(*error);
        if (std::get<bool>(wanted)) return scheme(query);
        if (value_of(query, "at") != nullptr)
            return refusal(RequestError{"at", *value_of(query, "at"), ONLY_WITH_SCHEME_OC});
        return plain(query);
    };
    return standard;
}

}  // namespace varnoke::plan
