#include "plan/pictures/oc_picture.hpp"

#include "plan/output/percent_text.hpp"
#include "plan/pictures/palette.hpp"
#include "plan/pictures/quality_axis.hpp"
#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

namespace {

constexpr int PROBABILITY_TICKS = 10;  // 0 %, 10 %, ..., 100 %

FrameAxis probability_axis() {
    FrameAxis y;
    y.max = 1.0;
    y.step = 1.0 / PROBABILITY_TICKS;
    y.ticks = PROBABILITY_TICKS;
    y.label = [](double p) { return value_label(100.0 * p); };
    return y;
}

// Each level: a mark on the curve where the plan reaches the level's
// probability, a dotted drop to the percent axis, and the same mark on it.
// The mark stands where the curve really is at the level: in a lot the OC
// moves in steps and may pass the level's probability between two of them.
void draw_level_marks(SvgFrame& frame, const NamedPlan& plan, const exact::Model& model,
                      const PercentLevels& levels, const CurveStyle& style) {
    const struct {
        double percent;
        Mark mark;
    } marks[] = {{levels.aql, Mark::circle}, {levels.iql, Mark::square}, {levels.uql, Mark::triangle}};
    for (const auto& m : marks) {
        const double pa = evaluate(plan.plan, model, m.percent).point.pa;
        frame.drop_line(m.percent, pa, style.colour);
        frame.mark(m.mark, m.percent, pa, style.colour);
        frame.mark(m.mark, m.percent, 0.0, style.colour);
    }
}

}  // namespace

void write_oc_picture(TextOutput& out, const CurveRequest& request, const CurveResult& result) {
    SvgFrame frame(out, quality_frame_axis(result.axis), probability_axis());
    frame.open("Operating characteristic curves", quality_axis_title(request.model),
               "Probability of acceptance (%)");
    for (const double p : {request.yield_fraction, 0.5, 1.0 - request.yield_fraction})
        frame.level_line(p, "#888888", value_label(100.0 * p) + " %");
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i <= CURVE_SEGMENTS; ++i) {
            const double percent = curve_quality(result.axis, i);
            points.emplace_back(percent, evaluate(request.plans[j].plan, request.model, percent).point.pa);
        }
        frame.curve(points, style_of(j));
    }
    for (std::size_t j = 0; j < request.plans.size(); ++j)
        draw_level_marks(frame, request.plans[j], request.model, result.plans[j].exact, style_of(j));
    std::vector<LegendEntry> entries;
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        const PercentLevels& l = result.plans[j].exact;
        entries.push_back({style_of(j), request.plans[j].label,
                           "AQL " + percent_text(l.aql) + " %, IQL " + percent_text(l.iql) + " %, UQL " +
                               percent_text(l.uql) + " %"});
    }
    frame.legend(entries, {{Mark::circle, "AQL"}, {Mark::square, "IQL"}, {Mark::triangle, "UQL"}});
    frame.close();
}

}  // namespace varnoke::plan
