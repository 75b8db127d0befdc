#include "plan/pictures/oc_picture.hpp"

#include <algorithm>
#include <cstdio>

#include "plan/output/model_text.hpp"
#include "plan/output/percent_text.hpp"
#include "plan/pictures/palette.hpp"
#include "plan/pictures/plan_legend.hpp"
#include "plan/pictures/quality_axis.hpp"

namespace varnoke::plan {

namespace {

constexpr int PROBABILITY_TICKS = 10;  // 0 %, 10 %, ..., 100 %
constexpr const char* RISK_COLOUR = "#333333";

FrameAxis probability_axis() {
    FrameAxis y;
    y.max = 1.0;
    y.step = 1.0 / PROBABILITY_TICKS;
    y.ticks = PROBABILITY_TICKS;
    y.label = [](double p) { return value_label(100.0 * p); };
    return y;
}

std::string probability_text(double p) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", p);
    return text;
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

// The two risk points with their risks written beside them: the producer's
// above its diamond, the consumer's to its right.
void draw_risk_points(SvgFrame& frame, const RiskPoints& risks, const exact::Model& model) {
    const double p1 = risks.aql_percent;
    const double p2 = risks.uql_percent;
    const double pa1 = 1.0 - risks.alpha;
    frame.drop_line(p1, pa1, RISK_COLOUR);
    frame.drop_line(p2, risks.beta, RISK_COLOUR);
    frame.mark(Mark::diamond, p1, pa1, RISK_COLOUR);
    frame.mark(Mark::diamond, p2, risks.beta, RISK_COLOUR);
    char alpha[32];
    char beta[32];
    std::snprintf(alpha, sizeof alpha, "%.6g", risks.alpha);
    std::snprintf(beta, sizeof beta, "%.6g", risks.beta);
    const char* unit = quality_suffix(model);
    frame.text(p1, pa1, 10.0, -12.0, "P1 " + percent_text(p1) + unit + ", \u03b1 = " + alpha);
    frame.text(p2, risks.beta, 10.0, -12.0, "P2 " + percent_text(p2) + unit + ", \u03b2 = " + beta);
}

}  // namespace

void write_oc_picture(TextOutput& out, const CurveRequest& request, const CurveResult& levels,
                      const OcPictureOptions& options) {
    // With risk points the axis reaches past the consumer's point too.
    CurveResult result = levels;
    if (options.risks) {
        double largest = options.risks->uql_percent;
        for (const PlanLevels& l : levels.plans)
            largest = std::max(largest, l.exact.uql);
        result.axis = percent_axis(largest, quality_scale_limit(request.model));
    }
    SvgFrame frame(out, quality_frame_axis(result.axis), probability_axis(), options.layout,
                   request.plans.size(), true);
    frame.open("Operating characteristic curves", quality_axis_title(request.model),
               "Probability of acceptance (%)");
    if (options.risks) {
        for (const double p : {1.0 - options.risks->alpha, options.risks->beta})
            frame.level_line(p, "#888888", value_label(100.0 * p) + " %");
    } else {
        for (const double p : {request.yield_fraction, 0.5, 1.0 - request.yield_fraction})
            frame.level_line(p, "#888888", value_label(100.0 * p) + " %");
    }
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i <= CURVE_SEGMENTS; ++i) {
            const double percent = curve_quality(result.axis, i);
            points.emplace_back(percent, evaluate(request.plans[j].plan, request.model, percent).point.pa);
        }
        frame.curve(points, style_of(j));
    }
    std::vector<LegendEntry> entries;
    if (options.risks) {
        draw_risk_points(frame, *options.risks, request.model);
        for (std::size_t j = 0; j < request.plans.size(); ++j) {
            const exact::SamplingPlan& plan = request.plans[j].plan;
            entries.push_back(
                {style_of(j), legend_name(request.plans[j].plan, request.plans[j].label),
                 "Pa " +
                     probability_text(evaluate(plan, request.model, options.risks->aql_percent).point.pa) +
                     " at P1, " +
                     probability_text(evaluate(plan, request.model, options.risks->uql_percent).point.pa) +
                     " at P2"});
        }
        frame.legend(entries, {{Mark::diamond, "risk points P1 (1 \u2212 \u03b1) and P2 (\u03b2)"}});
        frame.close();
        return;
    }
    for (std::size_t j = 0; j < request.plans.size(); ++j)
        draw_level_marks(frame, request.plans[j], request.model, result.plans[j].exact, style_of(j));
    // Rates per 100 units say their unit once, at the end.
    const char* unit = request.model.kind == exact::ModelKind::poisson ? "" : " %";
    const std::string accept = "Pa = " + value_label(request.yield_fraction);
    const std::string reject = "Pa = " + value_label(1.0 - request.yield_fraction);
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        const PercentLevels& l = result.plans[j].exact;
        const std::string detail = options.levels_by_probability
                                       ? percent_text(l.aql) + unit + ", " + percent_text(l.iql) + unit +
                                             ", " + percent_text(l.uql) + quality_suffix(request.model)
                                       : "AQL " + percent_text(l.aql) + unit + ", IQL " +
                                             percent_text(l.iql) + unit + ", UQL " + percent_text(l.uql) +
                                             quality_suffix(request.model);
        entries.push_back({style_of(j), legend_name(request.plans[j].plan, request.plans[j].label), detail});
    }
    if (options.levels_by_probability) {
        frame.legend(entries, {{Mark::circle, accept}, {Mark::square, "Pa = 0.5"}, {Mark::triangle, reject}});
    } else {
        frame.legend(entries, {{Mark::circle, "AQL"}, {Mark::square, "IQL"}, {Mark::triangle, "UQL"}});
    }
    frame.close();
}

}  // namespace varnoke::plan
