#include "plan/requests/variables_standard_request.hpp"

#include <charconv>
#include <vector>

#include "plan/requests/value_text.hpp"
#include "plan/standard/variables_lookup.hpp"

namespace varnoke::plan {

namespace {

using standard::VariablesEdition;
using standard::VariablesInspection;
using standard::VariablesSigma;

constexpr VariablesInspection INSPECTIONS[] = {VariablesInspection::normal, VariablesInspection::tightened,
                                               VariablesInspection::reduced};

std::string edition_name(VariablesEdition edition) {
    return std::string(standard::variables_edition_name(edition));
}

// The inspections the data holds plans for: "normal, tightened or reduced".
std::string inspections_in_data(VariablesEdition edition, VariablesSigma sigma) {
    std::vector<std::string> names;
    for (const VariablesInspection i : INSPECTIONS)
        if (standard::has_variables_plans(edition, sigma, i))
            names.emplace_back(standard::variables_inspection_name(i));
    std::string out;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0) out += k + 1 == names.size() ? " or " : ", ";
        out += names[k];
    }
    return out;
}

// The AQLs every inspection of the data has, for --scheme.
std::string shared_aqls(VariablesEdition edition, VariablesSigma sigma) {
    std::string out;
    for (const std::string& label : standard::variables_aqls(edition, sigma, VariablesInspection::normal)) {
        double value = 0.0;
        std::from_chars(label.data(), label.data() + label.size(), value);
        bool everywhere = true;
        for (const VariablesInspection i : INSPECTIONS)
            if (standard::has_variables_plans(edition, sigma, i) &&
                !standard::variables_aql_column(edition, sigma, i, value))
                everywhere = false;
        if (!everywhere) continue;
        if (!out.empty()) out += ", ";
        out += label;
    }
    return out;
}

}  // namespace

Checked<VariablesStandardRequest> check_variables_standard(const VariablesStandardInput& input) {
    return checked([&] {
        VariablesStandardRequest request;
        if (input.edition) {
            const std::optional<VariablesEdition> edition = standard::parse_variables_edition(*input.edition);
            if (!edition) refuse("edition", *input.edition, standard::variables_edition_names());
            request.edition = *edition;
        }
        const std::string standard_name = edition_name(request.edition);

        const std::int64_t first_lot = standard::variables_code_letters(request.edition).ranges.front().from;
        const std::string lot_rule = "the lot size is a whole number of at least " +
                                     std::to_string(first_lot) + " (" + standard_name + ", Table A-2)";
        if (!input.lot) refuse("lot", "", lot_rule);
        request.lot = read_count(*input.lot, "lot", "lot size");
        if (request.lot < first_lot) refuse("lot", *input.lot, lot_rule);

        request.level = standard::default_variables_level(request.edition);
        if (input.level) {
            const std::optional<std::size_t> level =
                standard::parse_variables_level(request.edition, *input.level);
            if (!level)
                refuse("level", *input.level,
                       "one of " + standard_name + "'s levels " +
                           standard::variables_level_names(request.edition));
            request.level = *level;
        }

        if (input.sigma) {
            if (*input.sigma == "known") {
                request.sigma = VariablesSigma::known;
            } else if (*input.sigma != "unknown") {
                refuse("sigma", *input.sigma, "known or unknown (the standard deviation of the process)");
            }
        }
        if (!standard::has_variables_plans(request.edition, request.sigma, VariablesInspection::normal)) {
            // Named by the option that chose them: --sigma, or the edition whose default is refused.
            const bool known = request.sigma == VariablesSigma::known;
            refuse(input.sigma ? "sigma" : "edition", input.sigma ? *input.sigma : input.edition.value_or(""),
                   standard_name + "'s tables for variability " + (known ? "known" : "unknown") +
                       " are not in the data: " +
                       (known ? "--sigma unknown, or --sigma known with --edition z1.9"
                              : "--sigma known, or --sigma unknown with --edition 414"));
        }

        if (input.inspection) {
            const std::optional<VariablesInspection> inspection =
                standard::parse_variables_inspection(*input.inspection);
            if (!inspection || !standard::has_variables_plans(request.edition, request.sigma, *inspection))
                refuse("inspection", *input.inspection,
                       inspections_in_data(request.edition, request.sigma) + " (the tables of " +
                           standard_name + " in the data)");
            request.inspection = *inspection;
        }

        if (input.limits) {
            if (*input.limits == "2") {
                request.limits = 2;
            } else if (*input.limits != "1") {
                refuse("limits", *input.limits, "1 or 2 (one limit on the measurement or two)");
            }
        }
        if (input.m || request.limits == 2) request.form = standard::VariablesForm::m;

        const std::string inspection_name(standard::variables_inspection_name(request.inspection));
        const std::string aql_rule =
            "one of " + standard_name + "'s AQLs of " + inspection_name + " inspection " +
            standard::variables_aql_list(request.edition, request.sigma, request.inspection);
        if (!input.aql) refuse("aql", "", aql_rule);
        request.aql = read_percent_value(*input.aql, "aql");
        request.scheme = input.scheme;
        if (request.scheme) {
            for (const VariablesInspection i : INSPECTIONS)
                if (standard::has_variables_plans(request.edition, request.sigma, i) &&
                    !standard::variables_aql_column(request.edition, request.sigma, i, request.aql))
                    refuse("aql", *input.aql,
                           "with --scheme, one of the AQLs of every inspection " +
                               shared_aqls(request.edition, request.sigma));
        } else if (!standard::variables_aql_column(request.edition, request.sigma, request.inspection,
                                                   request.aql)) {
            refuse("aql", *input.aql, aql_rule);
        }

        if (input.yield) {
            request.yield = read_real(*input.yield, "yield");
            if (!(request.yield > 0.5 && request.yield < 1))
                refuse("yield", *input.yield, "a fraction between 0.5 and 1");
        }
        return request;
    });
}

}  // namespace varnoke::plan
