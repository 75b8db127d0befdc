#include "plan/commands/csp.hpp"

#include <algorithm>

namespace varnoke::plan {

CspResult compute_csp(const CspRequest& request) {
    CspResult result;
    const exact::ContinuousAoql aoql = exact::continuous_aoql(request.plan);
    result.aoql_percent = 100.0 * aoql.aoql;
    result.aoql_at_percent = 100.0 * aoql.p;
    // The AOQ rises to its limit and falls away beyond it: the axis reaches
    // three times as far as the AOQL's quality (all of 0 ... 100 when f = 1,
    // whose AOQ is 0 everywhere).
    const double reach = result.aoql_at_percent > 0.0 ? 3.0 * result.aoql_at_percent : 100.0;
    result.axis = percent_axis(std::min(reach, 100.0));
    return result;
}

exact::ContinuousPoint csp_values(const CspRequest& request, double percent) {
    exact::ContinuousPoint point = exact::continuous_point(request.plan, percent / 100.0);
    point.aoq *= 100.0;
    return point;
}

void for_each_csp_row(const CspRequest& request, const CspResult& result,
                      const std::function<void(const QualityRow&)>& visit) {
    std::vector<QualityRow> levels;
    if (result.aoql_at_percent > 0.0) levels.push_back({result.aoql_at_percent, "AOQL"});
    for_each_quality_row(request.at_percent, result.axis, levels, visit);
}

CspDesignResult design_csp(const CspDesignRequest& request) {
    CspDesignResult result;
    std::vector<double> fractions;
    if (request.f)
        fractions.push_back(*request.f);
    else
        fractions.assign(std::begin(STANDARD_FRACTIONS), std::end(STANDARD_FRACTIONS));
    for (const double f : fractions) {
        exact::ContinuousPlan shape = request.shape;
        shape.f = f;
        result.rows.push_back({f, exact::design_continuous_plan(shape, request.aoql_percent / 100.0)});
    }
    return result;
}

}  // namespace varnoke::plan
