#include "numerics/exact/search_status.hpp"

#include "numerics/exact/attributes/search/plan_search.hpp"

namespace varnoke::exact {

static_assert(MAX_DESIGN_SAMPLE == 1'000'000'000, "the sentence of sample_too_large names the bound");

bool is_bad_request(SearchStatus status) {
    switch (status) {
        case SearchStatus::points_out_of_range:
        case SearchStatus::points_not_increasing:
        case SearchStatus::risks_out_of_range:
        case SearchStatus::stages_not_supported:
        case SearchStatus::lot_out_of_range:
        case SearchStatus::average_out_of_range:
        case SearchStatus::points_in_same_unit:
        case SearchStatus::no_such_prior:
        case SearchStatus::sample_bound_out_of_range:
            return true;
        case SearchStatus::found:
        case SearchStatus::lot_too_small:
        case SearchStatus::no_plan:
        case SearchStatus::sample_too_large:
        case SearchStatus::work_limit_reached:
        case SearchStatus::evidence_not_reached:
        case SearchStatus::sample_beyond_limit:
            return false;
    }
    return false;
}

const char* search_refusal(SearchStatus status) {
    switch (status) {
        case SearchStatus::found:
            return "";
        case SearchStatus::points_out_of_range:
            return "the quality points must lie strictly between 0 and 100 percent";
        case SearchStatus::points_not_increasing:
            return "the producer's point must be below the consumer's point";
        case SearchStatus::risks_out_of_range:
            return "a risk lies outside its range (0 to 0.5 for two points, 0 to 1 for least inspection)";
        case SearchStatus::stages_not_supported:
            return "plans are designed with one or two stages";
        case SearchStatus::lot_out_of_range:
            return "the lot size must be between 1 and 1073741824";
        case SearchStatus::average_out_of_range:
            return "the process average must be at least 0 and below 100 %";
        case SearchStatus::points_in_same_unit:
            return "in this lot the two qualities stand for the same number of nonconforming units";
        case SearchStatus::sample_bound_out_of_range:
            return "the bound on the sample size must be at least 1";
        case SearchStatus::sample_too_large:
            return "no plan with a total sample of at most 1000000000 units (the largest count the "
                   "commands read) meets both points; move the points apart or raise the risks";
        case SearchStatus::lot_too_small:
            return "the lot is too small to tell the two points apart with such a plan";
        case SearchStatus::no_plan:
            return "no plan within the lot meets the requirement";
        case SearchStatus::no_such_prior:
            return "no beta distribution has its median at the RQL and its mode where asked: the median of a "
                   "beta with its mode at m lies strictly between m and 50 %";
        case SearchStatus::evidence_not_reached:
            return "no sample up to the largest n gives the Bayes factor asked; raise the largest n or lower "
                   "the Bayes factor";
        case SearchStatus::work_limit_reached:
            return "the search reached its work limit (a few seconds) before it ended; "
                   "move the points apart, or ask for a single plan or a smaller lot";
        case SearchStatus::sample_beyond_limit:
            return "no plan by variables of at most 100000 measurements meets both points; move them apart";
    }
    return "";
}

}  // namespace varnoke::exact
