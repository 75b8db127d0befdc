// Checks a design request and hands it to the single or double search.
#include "numerics/exact/attributes/search/plan_search.hpp"

#include "numerics/exact/attributes/search/detail/searches.hpp"
#include "numerics/exact/attributes/stage_count.hpp"

namespace varnoke::exact {

namespace {

Design refused(DesignStatus status) {
    Design d;
    d.status = status;
    return d;
}

bool inside(double x, double low, double high) {
    return x > low && x < high;
}

}  // namespace

Design design_plan(const DesignRequest& request) {
    if (!inside(request.p1, 0.0, 1.0) || !inside(request.p2, 0.0, 1.0))
        return refused(DesignStatus::points_out_of_range);
    if (request.p1 >= request.p2) return refused(DesignStatus::points_not_increasing);
    if (!inside(request.alpha, 0.0, 0.5) || !inside(request.beta, 0.0, 0.5))
        return refused(DesignStatus::risks_out_of_range);
    if (request.stages != 1 && request.stages != 2) return refused(DesignStatus::stages_not_supported);

    detail::DesignPoints points;
    points.kind = request.model.kind;
    points.quality[0] = request.p1;
    points.quality[1] = request.p2;
    if (points.kind == ModelKind::hypergeometric) {
        const std::int64_t lot = request.model.lot;
        if (lot < 1 || lot > StageCount::MAX_LOT) return refused(DesignStatus::lot_out_of_range);
        points.lot = lot;
        points.defectives[0] = defectives_in_lot(request.p1, lot);
        points.defectives[1] = defectives_in_lot(request.p2, lot);
        if (points.defectives[0] >= points.defectives[1]) {
            Design d = refused(DesignStatus::lot_too_small);
            d.defectives_at_p1 = points.defectives[0];
            d.defectives_at_p2 = points.defectives[1];
            return d;
        }
    }
    Design d = request.stages == 1 ? detail::search_single_plan(points, request.alpha, request.beta)
                                   : detail::search_double_plan(points, request.alpha, request.beta,
                                                                request.double_plan_work_limit);
    if (d.status == DesignStatus::found) {
        d.pa_at_p1 = points.acceptance(0, d.plan);
        d.pa_at_p2 = points.acceptance(1, d.plan);
    }
    d.defectives_at_p1 = points.defectives[0];
    d.defectives_at_p2 = points.defectives[1];
    return d;
}

const char* design_refusal(DesignStatus status) {
    switch (status) {
        case DesignStatus::found:
            return "";
        case DesignStatus::points_out_of_range:
            return "the quality points must lie strictly between 0 and 100 percent";
        case DesignStatus::points_not_increasing:
            return "the producer's point must be below the consumer's point";
        case DesignStatus::risks_out_of_range:
            return "the risks must lie strictly between 0 and 0.5";
        case DesignStatus::lot_too_small:
            return "the lot is too small to tell the two points apart with such a plan";
        case DesignStatus::stages_not_supported:
            return "plans are designed with one or two stages";
        case DesignStatus::lot_out_of_range:
            return "the lot size must be between 1 and 1073741824";
        case DesignStatus::search_too_large:
            return "the points are too close for a double plan within the search's work limit; "
                   "move them apart or ask for a single plan";
    }
    return "";
}

}  // namespace varnoke::exact
