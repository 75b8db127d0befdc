// A plan of the variables standard looked up as its tables say: the code
// letter of the lot and level (Table A-2), then the cell of the letter and
// the AQL in the master table of the variability, the form and the
// inspection, following a down arrow to the first plan below (which changes
// the sample size and the letter whose plan is used). The tables of Form 1
// (k) and Form 2 (M) share their cells: the plan is looked up in both where
// both are in the data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plan/standard/variables_tables.hpp"

namespace varnoke::plan::standard {

std::string_view variables_edition_name(VariablesEdition edition);  // "MIL-STD-414", "ANSI/ASQ Z1.9"
std::optional<VariablesEdition> parse_variables_edition(std::string_view text);
// "414 (MIL-STD-414), z1.9 (ANSI/ASQ Z1.9)", for a usage message.
std::string variables_edition_names();

// The inspection levels of an edition, in the order of its Table A-2, and
// the one used when none is given.
const std::vector<std::string>& variables_levels(VariablesEdition edition);
std::size_t default_variables_level(VariablesEdition edition);
// A level as printed, or without its hyphen (S3), or a general level as its
// number (4 for IV); nothing if the edition has no such level.
std::optional<std::size_t> parse_variables_level(VariablesEdition edition, std::string_view text);
// "I, II, III, IV, V", for a usage message.
std::string variables_level_names(VariablesEdition edition);

std::string_view variables_inspection_name(VariablesInspection inspection);
std::optional<VariablesInspection> parse_variables_inspection(std::string_view text);

// Whether the data holds plans for the variability and inspection (in one
// form or the other).
bool has_variables_plans(VariablesEdition edition, VariablesSigma sigma, VariablesInspection inspection);

// The AQLs (percent) of an inspection's columns, as printed; empty where the
// data has no plans for it.
std::vector<std::string> variables_aqls(VariablesEdition edition, VariablesSigma sigma,
                                        VariablesInspection inspection);
// "0.04, 0.065, ..., 15.00", for a usage message.
std::string variables_aql_list(VariablesEdition edition, VariablesSigma sigma,
                               VariablesInspection inspection);
// The column of the inspection's AQL given as a number (1, 1.0 and 1.00 are
// the same), or nothing when it is not one of them.
std::optional<std::size_t> variables_aql_column(VariablesEdition edition, VariablesSigma sigma,
                                                VariablesInspection inspection, double aql);

// The AQL as its column prints it ("1.00" for 1), or nothing as above.
std::optional<std::string> variables_aql_label(VariablesEdition edition, VariablesSigma sigma,
                                               VariablesInspection inspection, double aql);

struct VariablesLookup {
    VariablesEdition edition = VariablesEdition::mil_std_414;
    std::int64_t lot = 0;
    std::size_t level = 0;   // index in variables_levels(edition)
    std::size_t column = 0;  // from variables_aql_column
    VariablesInspection inspection = VariablesInspection::normal;
    VariablesSigma sigma = VariablesSigma::unknown;
};

struct VariablesStandardPlan {
    char code_letter = '?';  // Table A-2's letter for the lot and level
    char letter_used = '?';  // the row whose plan is used
    bool arrow_followed = false;
    std::int64_t n = 0;
    std::optional<double> k;          // from the Form 1 table, where it is in the data
    std::optional<double> m_percent;  // from the Form 2 table, likewise
    std::string_view k_table;         // their names ("Table B-1"), empty where not in the data
    std::string_view m_table;
    // The sample is at least the lot: inspect every unit instead.
    bool inspect_all = false;
};

// The plan of a lot; nothing where the data has no plan for the variability
// and inspection, the lot is below Table A-2, or the tables lead nowhere (an
// arrow into the edge or into an empty cell, or the two forms disagreeing on
// the plan: a fault of the compiled-in tables, which the tests rule out).
std::optional<VariablesStandardPlan> look_up_variables(const VariablesLookup& request);

// The same from a code letter.
std::optional<VariablesStandardPlan> variables_plan_for_letter(VariablesEdition edition, char letter,
                                                               std::size_t column,
                                                               VariablesInspection inspection,
                                                               VariablesSigma sigma);

}  // namespace varnoke::plan::standard
