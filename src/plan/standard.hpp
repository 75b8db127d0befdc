// The standard command without its command line: the request as typed, its
// check, the plans looked up in the standard's tables and judged (their exact
// AQL, IQL and UQL and Pa at the AQL), and the JSON document and the text
// that the command prints.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "plan/plan_levels.hpp"
#include "plan/population_model.hpp"
#include "plan/request_error.hpp"
#include "plan/standard_lookup.hpp"
#include "plan/text_output.hpp"

namespace varnoke::plan {

constexpr double STANDARD_DEFAULT_YIELD = 0.95;

struct StandardInput {
    std::optional<std::string> lot;         // at least 2
    std::optional<std::string> level;       // S-1 ... S-4, I, II (default), III
    std::optional<std::string> aql;         // one of the preferred AQLs
    std::optional<std::string> inspection;  // normal (default), tightened, reduced
    std::optional<std::string> stages;      // 1 (default) or 2
    std::optional<std::string> yield;       // between 0.5 and 1 (0.95)
    bool finite = false;                    // the hypergeometric model of the lot
    bool scheme = false;                    // normal, tightened and reduced together
};

struct StandardQuery {
    std::int64_t lot = 0;
    standard::Level level = standard::Level::ii;
    double aql = 0.0;
    std::size_t aql_column = 0;
    standard::Inspection inspection = standard::Inspection::normal;
    int stages = 1;
    double yield = STANDARD_DEFAULT_YIELD;
    bool finite = false;
    bool scheme = false;
};

Checked<StandardQuery> check_standard(const StandardInput& input);

// One plan of the scheme and what it gives.
struct JudgedStandardPlan {
    standard::StandardPlan plan;
    standard::Inspection inspection = standard::Inspection::normal;
    exact::Model model;
    std::optional<QualityLevels> levels;  // none when every unit is inspected in a finite lot
    std::optional<double> pa_at_aql;
};

// The plan of the query's inspection, or with `scheme` the normal, tightened
// and reduced plans in that order; nothing only if the compiled-in tables are
// broken (an arrow that leads to no plan).
std::optional<std::vector<JudgedStandardPlan>> judge_standard(const StandardQuery& query);

// The plan whose OC is judged, in the notation curve reads ("80/0/3+80/3/4").
std::string standard_plan_notation(const standard::StandardPlan& plan);

// The JSON document of `standard --json`.
nlohmann::ordered_json standard_document(const StandardQuery& query,
                                         const std::vector<JudgedStandardPlan>& plans);
// The same, judging the plans first; throws std::runtime_error on broken tables.
nlohmann::ordered_json standard_document(const StandardQuery& query);

void write_standard_text(const StandardQuery& query, const std::vector<JudgedStandardPlan>& plans,
                         TextOutput& out);

}  // namespace varnoke::plan
