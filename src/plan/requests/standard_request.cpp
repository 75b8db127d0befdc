#include "plan/requests/standard_request.hpp"

#include "plan/requests/stages.hpp"
#include "plan/requests/value_text.hpp"
#include "plan/standard/lookup.hpp"

namespace varnoke::plan {

Checked<StandardRequest> check_standard(const StandardInput& input) {
    return checked([&] {
        StandardRequest request;
        const std::string lot_rule = "the lot size is a whole number of at least 2";
        const PageWords lot_words{"", "give a lot size of at least 2"};
        if (!input.lot) refuse("lot", "", lot_rule, lot_words);
        request.lot = read_count(*input.lot, "lot", "lot size");
        if (request.lot < 2) refuse("lot", *input.lot, lot_rule, lot_words);
        if (input.level) {
            const std::optional<standard::Level> level = standard::parse_level(*input.level);
            if (!level)
                refuse("level", *input.level, "one of " + standard::level_names(),
                       {"", "choose one of " + standard::level_names()});
            request.level = *level;
        }
        const std::string aql_rule = "one of the preferred AQLs " + standard::preferred_aqls();
        const PageWords aql_words{"", "choose one of the standard's AQLs"};
        if (!input.aql) refuse("aql", "", aql_rule, aql_words);
        request.aql = read_percent_value(*input.aql, "aql");
        const std::optional<std::size_t> column = standard::aql_column(request.aql);
        if (!column) refuse("aql", *input.aql, aql_rule, aql_words);
        request.aql_column = *column;
        if (input.inspection) {
            const std::optional<standard::Inspection> inspection =
                standard::parse_inspection(*input.inspection);
            if (!inspection)
                refuse("inspection", *input.inspection, "normal, tightened or reduced",
                       {"", "choose normal, tightened or reduced inspection"});
            request.inspection = *inspection;
        }
        // Also by name: single, double, multiple.
        std::optional<std::string> stages = input.stages;
        if (stages == "single") stages = "1";
        if (stages == "double") stages = "2";
        if (stages == "multiple") stages = std::to_string(standard::MULTIPLE_STAGES);
        try {
            request.stages = read_stages(stages, {1, 2, standard::MULTIPLE_STAGES});
        } catch (const RequestFailure&) {
            refuse("stages", *input.stages,
                   "the number of stages must be 1, 2 or 7 (single, double or multiple)");
        }
        if (input.yield) {
            request.yield = read_real(*input.yield, "yield");
            if (!(request.yield > 0.5 && request.yield < 1))
                refuse("yield", *input.yield, "a fraction between 0.5 and 1",
                       {"", "give a yield fraction above 0.5 and below 1"});
        }
        request.finite = input.finite;
        request.scheme = input.scheme;
        return request;
    });
}

}  // namespace varnoke::plan
