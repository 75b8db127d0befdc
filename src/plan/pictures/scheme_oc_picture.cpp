#include "plan/pictures/scheme_oc_picture.hpp"

#include "plan/output/percent_text.hpp"
#include "plan/pictures/palette.hpp"
#include "plan/pictures/plan_legend.hpp"
#include "plan/pictures/quality_axis.hpp"
#include "plan/pictures/svg_frame.hpp"
#include "plan/requests/plan_notation.hpp"

namespace varnoke::plan {

namespace {

constexpr int PROBABILITY_TICKS = 10;

FrameAxis probability_axis() {
    FrameAxis y;
    y.max = 1.0;
    y.step = 1.0 / PROBABILITY_TICKS;
    y.ticks = PROBABILITY_TICKS;
    y.label = [](double p) { return value_label(100.0 * p); };
    return y;
}

std::string levels_detail(const PercentLevels& l) {
    return "AQL " + percent_text(l.aql) + " %, IQL " + percent_text(l.iql) + " %, UQL " +
           percent_text(l.uql) + " %";
}

}  // namespace

void write_scheme_oc_picture(TextOutput& out, const SchemeOcRequest& request, const SchemeOcResult& result,
                             PictureLayout layout) {
    SvgFrame frame(out, quality_frame_axis(result.axis), probability_axis(), layout, 4, true);
    frame.open("Operating characteristic of the switching scheme", quality_axis_title(result.model),
               "Probability of acceptance (%)");
    const double yield = request.standard.yield;
    for (const double p : {yield, 0.5, 1.0 - yield})
        frame.level_line(p, "#888888", value_label(100.0 * p) + " %");
    // The scheme in the first style, its normal and tightened plans in the next two.
    const CurveStyle& scheme_style = style_of(0);
    std::vector<std::pair<double, double>> scheme, normal, tightened, with_reduced;
    for (int i = 0; i <= CURVE_SEGMENTS; ++i) {
        const SchemeOcRow row = scheme_oc_row(result, curve_quality(result.axis, i));
        scheme.emplace_back(row.percent, row.scheme.pa);
        normal.emplace_back(row.percent, row.pa_normal);
        tightened.emplace_back(row.percent, row.pa_tightened);
        with_reduced.emplace_back(row.percent, scheme_with_reduced_row(result, row.percent).scheme.pa);
    }
    // The plans' curves over the scheme's: where the scheme runs on
    // tightened inspection the two coincide, and the dotted line shows it.
    frame.curve(scheme, scheme_style);
    frame.curve(normal, style_of(1));
    frame.curve(tightened, style_of(2));
    // The scheme with reduced inspection in the fourth style.
    frame.curve(with_reduced, style_of(3));
    const struct {
        double percent;
        Mark mark;
    } marks[] = {{result.levels.aql, Mark::circle},
                 {result.levels.iql, Mark::square},
                 {result.levels.uql, Mark::triangle}};
    for (const auto& m : marks) {
        const double pa = scheme_oc_row(result, m.percent).scheme.pa;
        frame.drop_line(m.percent, pa, scheme_style.colour);
        frame.mark(m.mark, m.percent, pa, scheme_style.colour);
        frame.mark(m.mark, m.percent, 0.0, scheme_style.colour);
    }
    std::vector<LegendEntry> entries;
    entries.push_back({scheme_style, "Scheme (switching rules)", levels_detail(result.levels)});
    const auto plan_entry = [&](const char* name, const JudgedStandardPlan& j, std::size_t style) {
        const exact::SamplingPlan plan = evaluated_plan(j.plan);
        std::string detail = legend_name(plan, plan_label(plan));
        if (j.levels) detail += ", AQL " + percent_text(j.levels->aql) + " %";
        entries.push_back({style_of(style), name, detail});
    };
    plan_entry("Normal plan", result.normal, 1);
    plan_entry("Tightened plan", result.tightened, 2);
    entries.push_back(
        {style_of(3), "Scheme with reduced inspection", levels_detail(result.levels_with_reduced)});
    frame.legend(entries, {{Mark::circle, "AQL"}, {Mark::square, "IQL"}, {Mark::triangle, "UQL"}});
    frame.close();
}

}  // namespace varnoke::plan
