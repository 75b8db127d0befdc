// How a search of the exact library ends (a plan design, a plan of least
// inspection, and the designs of the other plan families), and the sentence
// that says why when no plan is given.
#pragma once

namespace varnoke::exact {

enum class SearchStatus {
    found,
    // The request breaks a rule of the search's domain (the caller's checks
    // should have refused it first):
    points_out_of_range,        // a quality point outside its range
    points_not_increasing,      // the producer's point not below the consumer's
    risks_out_of_range,         // a risk outside its range
    stages_not_supported,       // a number of stages the search does not design
    lot_out_of_range,           // a lot size outside 1 ... MAX_LOT
    average_out_of_range,       // a process average outside [0, 1)
    points_in_same_unit,        // in a lot, both points stand for the same number of nonconforming units
    sample_bound_out_of_range,  // a bound on the sample below 1
    no_such_prior,              // no beta distribution has the median and mode asked (an impartial prior)
    // The request is valid but has no answer:
    lot_too_small,       // no plan within the lot tells the points apart
    no_plan,             // no plan within the search's bounds meets the requirement
    sample_too_large,    // every plan that meets the points takes more than the largest sample
    work_limit_reached,  // the search reached its work limit before it ended

    // No sample up to the largest n gives the Bayes factor asked:
    evidence_not_reached,
    sample_beyond_limit,  // plans by variables: the design needs more than MAX_VARIABLES_SAMPLE measurements
};

// Whether the status says the request itself was out of the domain.
bool is_bad_request(SearchStatus status);

// The sentence for a message ("the producer's point must be below the
// consumer's point"); empty for found. `what` names the search where the
// sentence needs it ("a double plan", "the plan of least inspection").
const char* search_refusal(SearchStatus status);

}  // namespace varnoke::exact
