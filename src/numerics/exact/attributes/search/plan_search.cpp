// Checks a design request and hands it to the single or double search.
#include "numerics/exact/attributes/search/plan_search.hpp"

#include "numerics/exact/attributes/search/detail/searches.hpp"
#include "numerics/exact/domain.hpp"

namespace varnoke::exact {

namespace {

Design refused(SearchStatus status) {
    Design d;
    d.status = status;
    return d;
}

}  // namespace

Design design_plan(const DesignProblem& request) {
    if (!is_open_fraction(request.p1) || !is_open_fraction(request.p2))
        return refused(SearchStatus::points_out_of_range);
    if (request.p1 >= request.p2) return refused(SearchStatus::points_not_increasing);
    if (!is_risk(request.alpha) || !is_risk(request.beta)) return refused(SearchStatus::risks_out_of_range);
    if (request.stages != 1 && request.stages != 2) return refused(SearchStatus::stages_not_supported);

    if (request.largest_sample < 1) return refused(SearchStatus::sample_bound_out_of_range);
    detail::DesignPoints points;
    points.kind = request.model.kind;
    points.largest_total = request.largest_sample;
    points.quality[0] = request.p1;
    points.quality[1] = request.p2;
    if (points.kind == ModelKind::hypergeometric) {
        const std::int64_t lot = request.model.lot;
        if (!is_lot_size(lot)) return refused(SearchStatus::lot_out_of_range);
        points.lot = lot;
        points.defectives[0] = defectives_in_lot(request.p1, lot);
        points.defectives[1] = defectives_in_lot(request.p2, lot);
        if (points.defectives[0] >= points.defectives[1]) {
            Design d = refused(SearchStatus::lot_too_small);
            d.defectives_at_p1 = points.defectives[0];
            d.defectives_at_p2 = points.defectives[1];
            return d;
        }
    }
    Design d = request.stages == 1 ? detail::search_single_plan(points, request.alpha, request.beta)
                                   : detail::search_double_plan(points, request.alpha, request.beta,
                                                                request.double_plan_work_limit);
    if (d.status == SearchStatus::found) {
        d.pa_at_p1 = points.acceptance(0, d.plan);
        d.pa_at_p2 = points.acceptance(1, d.plan);
    }
    d.defectives_at_p1 = points.defectives[0];
    d.defectives_at_p2 = points.defectives[1];
    return d;
}

}  // namespace varnoke::exact
