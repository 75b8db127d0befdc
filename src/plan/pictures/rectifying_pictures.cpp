#include "plan/pictures/rectifying_pictures.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "plan/commands/curtailment.hpp"
#include "plan/output/model_text.hpp"
#include "plan/output/percent_text.hpp"
#include "plan/pictures/palette.hpp"
#include "plan/pictures/plan_legend.hpp"
#include "plan/pictures/quality_axis.hpp"
#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

namespace {

double value_at(const exact::SamplingPlan& plan, const CurveRequest& request, double percent,
                QuantityPicture picture) {
    const Evaluation e = evaluate(plan, request.model, percent);
    if (picture == QuantityPicture::asn)
        return request.curtailed ? curtailed_asn_at(plan, request.model, percent, *request.curtailed)
                                 : e.point.asn;
    const RectifyingValues v = rectifying_values(plan, *request.rectifying_lot, e);
    return picture == QuantityPicture::aoq ? v.aoq_percent : v.ati;
}

std::string heading(const CurveRequest& request, QuantityPicture picture) {
    std::string text = picture == QuantityPicture::aoq   ? "Average outgoing quality"
                       : picture == QuantityPicture::ati ? "Average total inspection"
                                                         : "Average sample number";
    if (picture == QuantityPicture::asn && request.curtailed)
        text += std::string(", ") + curtailment_words(*request.curtailed);
    if (request.rectifying_lot) text += ", lots of N = " + std::to_string(*request.rectifying_lot);
    return text;
}

std::string value_title(const CurveRequest& request, QuantityPicture picture) {
    switch (picture) {
        case QuantityPicture::aoq:
            return request.model.kind == exact::ModelKind::poisson ? "AOQ (nonconformities per 100 units)"
                                                                   : "AOQ (percent nonconforming)";
        case QuantityPicture::ati:
            return "ATI (units per lot)";
        case QuantityPicture::asn:
            break;
    }
    return "ASN (units per lot)";
}

}  // namespace

void write_quantity_picture(TextOutput& out, const CurveRequest& request, const CurveResult& result,
                            QuantityPicture picture, PictureLayout layout) {
    std::vector<std::vector<std::pair<double, double>>> curves;
    double top = 0.0;
    for (const NamedPlan& plan : request.plans) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i <= CURVE_SEGMENTS; ++i) {
            const double percent = curve_quality(result.axis, i);
            points.emplace_back(percent, value_at(plan.plan, request, percent, picture));
            top = std::max(top, points.back().second);
        }
        curves.push_back(std::move(points));
    }
    if (picture == QuantityPicture::aoq) {
        for (const PlanLevels& levels : result.plans)
            top = std::max(top, levels.aoql->percent);
    }
    if (picture == QuantityPicture::ati) top = static_cast<double>(*request.rectifying_lot);

    SvgFrame frame(out, quality_frame_axis(result.axis), round_axis(top), layout, request.plans.size(),
                   false);
    frame.open(heading(request, picture), quality_axis_title(request.model), value_title(request, picture));
    for (std::size_t j = 0; j < curves.size(); ++j)
        frame.curve(curves[j], style_of(j));
    std::vector<LegendEntry> entries;
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        LegendEntry entry{style_of(j), legend_name(request.plans[j].plan, request.plans[j].label), ""};
        if (picture == QuantityPicture::aoq) {
            // The AOQL: a dashed line at its height, a mark where it is reached.
            const PlanAoql& l = *result.plans[j].aoql;
            frame.level_line(l.percent, style_of(j).colour, "");
            frame.mark(Mark::circle, l.at_percent, l.percent, style_of(j).colour);
            const char* unit = quality_suffix(request.model);
            entry.detail =
                "AOQL " + percent_text(l.percent) + unit + " at " + percent_text(l.at_percent) + unit;
        }
        entries.push_back(std::move(entry));
    }
    frame.legend(entries);
    frame.close();
}

}  // namespace varnoke::plan
