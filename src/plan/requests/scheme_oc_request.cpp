#include "plan/requests/scheme_oc_request.hpp"

#include "plan/requests/curve_request.hpp"
#include "plan/requests/value_text.hpp"
#include "plan/standard/lookup.hpp"

namespace varnoke::plan {

Checked<SchemeOcRequest> check_scheme_oc(const SchemeOcInput& input) {
    return checked([&] {
        SchemeOcRequest request;
        // The standard's own checks first: a lot, a preferred AQL, a level.
        Checked<StandardRequest> standard = check_standard(input.standard);
        if (const RequestError* error = std::get_if<RequestError>(&standard)) throw RequestFailure(*error);
        request.standard = std::get<StandardRequest>(standard);
        if (input.standard.inspection)
            refuse(
                "inspection", *input.standard.inspection,
                "the scheme's OC runs normal and tightened inspection together: leave --inspection out",
                {"",
                 "the scheme's OC runs normal and tightened inspection together: no inspection is chosen"});
        if (input.standard.finite)
            refuse(
                "finite", "",
                "the scheme's OC is that of a process of constant quality (binomial, or Poisson above "
                "AQL 10): leave --finite out",
                {"", "the scheme's OC is that of a process of constant quality: choose the binomial model"});
        if (input.standard.scheme)
            refuse("scheme", "", "give --scheme or --scheme-oc, not both",
                   {"", "choose the three plans side by side or the scheme's OC, not both"});
        if (input.at) {
            request.at_percent = read_percent_list(*input.at, "at");
            if (request.at_percent.size() > MAX_AT_POINTS)
                refuse("at", "", "at most " + std::to_string(MAX_AT_POINTS) + " percents in one list");
            // Above AQL 10 the qualities are nonconformities per 100 units.
            const bool per_hundred = request.standard.aql_column > *standard::aql_column(10);
            for (const double p : request.at_percent)
                if (!(p >= 0.0) || (!per_hundred && p > 100.0))
                    refuse("at", *input.at,
                           per_hundred ? "every value must be at least 0 (nonconformities per 100 units)"
                                       : "every value must be a percent from 0 to 100");
        }
        return request;
    });
}

}  // namespace varnoke::plan
