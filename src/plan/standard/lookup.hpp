// A plan of the standard scheme looked up as its tables say: the code letter
// of the lot, then the cell of the letter and the AQL, following the arrows to
// the first plan above or below (which changes the sample size and the letter
// whose plan is used) and, in the double and multiple tables, the cells that
// send you to the corresponding single plan (*) or, in the multiple tables,
// to the corresponding double plan (++).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plan/standard/tables.hpp"

namespace varnoke::plan::standard {

// The column of a preferred AQL given as a number (1, 1.0 and 1.00 are the
// same), or nothing when the value is not one of the preferred AQLs.
std::optional<std::size_t> aql_column(double aql);
// "0.010, 0.015, ..., 1000", for a usage message.
std::string preferred_aqls();

struct StandardStage {
    std::int64_t n = 0;  // this stage's own sample size
    int ac = 0;          // cumulative; NO_ACCEPTANCE (-1) where the table prints #
    int re = 0;          // cumulative
};

struct LookupRequest {
    std::int64_t lot = 0;  // >= 2
    Level level = Level::ii;
    std::size_t aql_column = 0;
    Inspection inspection = Inspection::normal;
    int stages = 1;  // 1, 2 or MULTIPLE_STAGES
};

struct StandardPlan {
    char code_letter = '?';  // Table I's letter for the lot and level
    char letter_used = '?';  // the row whose plan is used
    bool arrow_followed = false;
    bool single_instead_of_double = false;  // a double table sent to the single plan
    // A multiple table sent to the single plan (*) or to the double plan (++).
    bool single_instead_of_multiple = false;
    bool double_instead_of_multiple = false;
    std::vector<StandardStage> stages;
    // The first sample is at least the lot: inspect every unit instead.
    bool inspect_all = false;
    // Reduced plans with Re > Ac + 1 at the last stage: between the two the
    // lot is accepted, but normal inspection is reinstated.
    bool accept_and_reinstate_normal = false;

    std::int64_t total_sample_size() const;
};

// Follows a table from a letter and AQL column to its plan; nothing only if
// the table text is broken (an arrow into the edge, or into an empty cell).
std::optional<StandardPlan> plan_for_letter(char letter, std::size_t aql_column, Inspection inspection,
                                            int stages);

// The whole look-up for a lot; nothing as above.
std::optional<StandardPlan> look_up(const LookupRequest& request);

std::string_view inspection_name(Inspection inspection);
std::string_view level_name(Level level);
// "S-1, S-2, S-3, S-4, I, II, III", for a usage message.
std::string level_names();
std::optional<Level> parse_level(std::string_view text);
std::optional<Inspection> parse_inspection(std::string_view text);

}  // namespace varnoke::plan::standard
