#include "plan/pictures/chain_skiplot_csp_pictures.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "plan/output/csp_text.hpp"
#include "plan/output/fraction_text.hpp"
#include "plan/output/percent_text.hpp"
#include "plan/pictures/palette.hpp"
#include "plan/pictures/probability_axis.hpp"
#include "plan/pictures/quality_axis.hpp"
#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

namespace {

using Points = std::vector<std::pair<double, double>>;

Points curve_points(const PercentAxis& axis, const std::function<double(double)>& value) {
    Points points;
    for (int i = 0; i <= CURVE_SEGMENTS; ++i) {
        const double percent = curve_quality(axis, i);
        points.emplace_back(percent, value(percent));
    }
    return points;
}

// The levels' marks on the first curve and on the axis, as the OC picture has them.
void level_marks(SvgFrame& frame, const PercentLevels& l, const std::function<double(double)>& pa,
                 const CurveStyle& style) {
    const struct {
        double percent;
        Mark mark;
    } marks[] = {{l.aql, Mark::circle}, {l.iql, Mark::square}, {l.uql, Mark::triangle}};
    for (const auto& m : marks) {
        const double at = pa(m.percent);
        frame.drop_line(m.percent, at, style.colour);
        frame.mark(m.mark, m.percent, at, style.colour);
        frame.mark(m.mark, m.percent, 0.0, style.colour);
    }
}

std::string levels_detail(const PercentLevels& l) {
    return "AQL " + percent_text(l.aql) + " %, IQL " + percent_text(l.iql) + " %, UQL " +
           percent_text(l.uql) + " %";
}

void yield_lines(SvgFrame& frame, double yield) {
    for (const double p : {yield, 0.5, 1.0 - yield})
        frame.level_line(p, "#888888", value_label(100.0 * p) + " %");
}

const std::vector<std::pair<Mark, std::string>> LEVEL_KEY{
    {Mark::circle, "AQL"}, {Mark::square, "IQL"}, {Mark::triangle, "UQL"}};

}  // namespace

void write_chain_picture(TextOutput& out, const ChainRequest& request, const ChainResult& result,
                         PictureLayout layout) {
    const exact::ChainPlan& plan = request.plan;
    const auto values = [&](double percent) {
        return chain_values(plan, request.model, std::nullopt, percent).point;
    };
    SvgFrame frame(out, quality_frame_axis(result.axis), percent_probability_axis(), layout, 3, true);
    frame.open("Chain sampling ChSP-1, n = " + std::to_string(plan.n) + ", i = " + std::to_string(plan.i),
               quality_axis_title(request.model), "Probability of acceptance (%)");
    yield_lines(frame, request.yield_fraction);
    const auto chain = [&](double p) { return values(p).pa; };
    frame.curve(curve_points(result.axis, chain), style_of(0));
    frame.curve(curve_points(result.axis, [&](double p) { return values(p).p0; }), style_of(1));
    frame.curve(curve_points(result.axis, [&](double p) { return values(p).p0 + values(p).p1; }),
                style_of(2));
    level_marks(frame, result.levels, chain, style_of(0));
    const std::string n = std::to_string(plan.n);
    frame.legend(
        {{style_of(0), "ChSP-1, n = " + n + ", i = " + std::to_string(plan.i), levels_detail(result.levels)},
         {style_of(1), "single plan " + n + "/0", "accepts with none"},
         {style_of(2), "single plan " + n + "/1", "accepts with one"}},
        LEVEL_KEY);
    frame.close();
}

void write_skiplot_picture(TextOutput& out, const SkipLotRequest& request, const SkipLotResult& result,
                           PictureLayout layout) {
    const auto values = [&](double percent) { return skiplot_values(request, percent).point; };
    SvgFrame frame(out, quality_frame_axis(result.axis), percent_probability_axis(), layout, 3, true);
    frame.open("Skip-lot SkSP-2, i = " + std::to_string(request.i) + ", f = " + fraction_text(request.f),
               quality_axis_title(request.model), "Probability of acceptance (%)");
    yield_lines(frame, request.yield_fraction);
    const auto skip = [&](double p) { return values(p).pa; };
    frame.curve(curve_points(result.axis, skip), style_of(0));
    frame.curve(curve_points(result.axis, [&](double p) { return values(p).reference_pa; }), style_of(1));
    frame.curve(curve_points(result.axis, [&](double p) { return values(p).fraction_inspected; }),
                CurveStyle{"#888888", "2,4"});
    level_marks(frame, result.levels, skip, style_of(0));
    frame.legend(
        {{style_of(0), "skip-lot on " + request.reference.label, levels_detail(result.levels)},
         {style_of(1), "reference plan " + request.reference.label, levels_detail(result.reference_levels)},
         {CurveStyle{"#888888", "2,4"}, "fraction of lots inspected F", "same scale, 0 ... 100 %"}},
        LEVEL_KEY);
    frame.close();
}

void write_csp_picture(TextOutput& out, const CspRequest& request, const CspResult& result,
                       CspPicture picture, PictureLayout layout) {
    const bool aoq = picture == CspPicture::aoq;
    const auto value = [&](double percent) {
        const exact::ContinuousPoint v = csp_values(request, percent);
        return aoq ? v.aoq : v.afi;
    };
    const Points points = curve_points(result.axis, value);
    FrameAxis y = percent_probability_axis();
    if (aoq) {
        double top = result.aoql_percent;
        for (const auto& [x, v] : points)
            top = std::max(top, v);
        y = round_axis(top > 0.0 ? top : 1.0);
    }
    SvgFrame frame(out, quality_frame_axis(result.axis), y, layout, 1);
    frame.open(std::string(aoq ? "Average outgoing quality" : "Average fraction inspected") + ", " +
                   csp_label(request.plan),
               "Incoming percent nonconforming (%)",
               aoq ? "AOQ (percent nonconforming)" : "AFI (% of the units inspected)");
    frame.curve(points, style_of(0));
    LegendEntry entry{style_of(0), csp_label(request.plan), ""};
    if (aoq) {
        frame.level_line(result.aoql_percent, style_of(0).colour, "");
        frame.mark(Mark::circle, result.aoql_at_percent, result.aoql_percent, style_of(0).colour);
        entry.detail = "AOQL " + percent_text(result.aoql_percent) + " % at " +
                       percent_text(result.aoql_at_percent) + " %";
    } else {
        entry.detail = "f = " + fraction_text(request.plan.f) + " at 0 %, 100 % as the process worsens";
    }
    frame.legend({entry});
    frame.close();
}

}  // namespace varnoke::plan
