#include "plan/pictures/variables_pictures.hpp"

#include <algorithm>
#include <cmath>

#include "plan/commands/variables_evaluation.hpp"
#include "plan/output/percent_text.hpp"
#include "plan/pictures/palette.hpp"
#include "plan/pictures/quality_axis.hpp"
#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

namespace {

constexpr int PROBABILITY_TICKS = 10;
const exact::Model BINOMIAL{exact::ModelKind::binomial, 0};

FrameAxis probability_axis() {
    FrameAxis y;
    y.max = 1.0;
    y.step = 1.0 / PROBABILITY_TICKS;
    y.ticks = PROBABILITY_TICKS;
    y.label = [](double p) { return value_label(100.0 * p); };
    return y;
}

double segment_percent(const PercentAxis& axis, int i) {
    return axis.max * i / VARIABLES_CURVE_SEGMENTS;
}

std::string levels_detail(const PercentLevels& l) {
    return "AQL " + percent_text(l.aql) + " %, IQL " + percent_text(l.iql) + " %, UQL " +
           percent_text(l.uql) + " %";
}

}  // namespace

void write_variables_oc_picture(TextOutput& out, const VariablesCurveRequest& request,
                                const VariablesCurveResult& result, PictureLayout layout) {
    const std::vector<VariablesCurveColumn> columns = variables_curve_columns(request);
    SvgFrame frame(out, quality_frame_axis(result.axis), probability_axis(), layout, columns.size(), true);
    const std::string sigma = request.setting.sigma == exact::Sigma::known ? "sigma known" : "sigma unknown";
    frame.open(request.attribute_plans.empty() ? "OC curves of plans by variables, " + sigma
                                               : "OC curves, by variables (" + sigma + ") and by attributes",
               quality_axis_title(BINOMIAL), "Probability of acceptance (%)");
    for (const double p : {request.yield_fraction, 0.5, 1.0 - request.yield_fraction})
        frame.level_line(p, "#888888", value_label(100.0 * p) + " %");
    for (std::size_t j = 0; j < columns.size(); ++j) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i <= VARIABLES_CURVE_SEGMENTS; ++i) {
            const double percent = segment_percent(result.axis, i);
            points.emplace_back(percent, column_point(request, columns[j], percent).pa);
        }
        frame.curve(points, style_of(j));
    }
    std::vector<LegendEntry> entries;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        const PercentLevels& l = column_levels(result, columns[j]).levels;
        const struct {
            double percent;
            Mark mark;
        } marks[] = {{l.aql, Mark::circle}, {l.iql, Mark::square}, {l.uql, Mark::triangle}};
        for (const auto& m : marks) {
            if (!std::isfinite(m.percent)) continue;
            const double pa = column_point(request, columns[j], m.percent).pa;
            frame.drop_line(m.percent, pa, style_of(j).colour);
            frame.mark(m.mark, m.percent, pa, style_of(j).colour);
            frame.mark(m.mark, m.percent, 0.0, style_of(j).colour);
        }
        entries.push_back({style_of(j), columns[j].label, levels_detail(l)});
    }
    frame.legend(entries, {{Mark::circle, "AQL"}, {Mark::square, "IQL"}, {Mark::triangle, "UQL"}});
    frame.close();
}

void write_variables_quantity_picture(TextOutput& out, const VariablesCurveRequest& request,
                                      const VariablesCurveResult& result, VariablesQuantity quantity,
                                      PictureLayout layout) {
    const std::vector<VariablesCurveColumn> columns = variables_curve_columns(request);
    std::vector<std::vector<std::pair<double, double>>> curves;
    double top = quantity == VariablesQuantity::ati ? static_cast<double>(*request.lot_size) : 0.0;
    for (const VariablesCurveColumn& column : columns) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i <= VARIABLES_CURVE_SEGMENTS; ++i) {
            const double percent = segment_percent(result.axis, i);
            const VariablesColumnPoint p = column_point(request, column, percent);
            const double value =
                quantity == VariablesQuantity::aoq ? p.rectifying->aoq_percent : p.rectifying->ati;
            points.emplace_back(percent, value);
            top = std::max(top, value);
        }
        if (quantity == VariablesQuantity::aoq)
            top = std::max(top, column_levels(result, column).aoql->percent);
        curves.push_back(std::move(points));
    }
    SvgFrame frame(out, quality_frame_axis(result.axis), round_axis(top), layout, columns.size());
    const std::string lot = ", lots of N = " + std::to_string(*request.lot_size);
    frame.open(
        (quantity == VariablesQuantity::aoq ? "Average outgoing quality" : "Average total inspection") + lot,
        quality_axis_title(BINOMIAL),
        quantity == VariablesQuantity::aoq ? "AOQ (percent nonconforming)" : "ATI (units per lot)");
    for (std::size_t j = 0; j < curves.size(); ++j)
        frame.curve(curves[j], style_of(j));
    std::vector<LegendEntry> entries;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        LegendEntry entry{style_of(j), columns[j].label, ""};
        if (quantity == VariablesQuantity::aoq) {
            const PlanAoql& l = *column_levels(result, columns[j]).aoql;
            frame.level_line(l.percent, style_of(j).colour, "");
            frame.mark(Mark::circle, l.at_percent, l.percent, style_of(j).colour);
            entry.detail = "AOQL " + percent_text(l.percent) + " % at " + percent_text(l.at_percent) + " %";
        }
        entries.push_back(std::move(entry));
    }
    frame.legend(entries);
    frame.close();
}

void write_variables_risk_picture(TextOutput& out, const std::string& heading,
                                  const std::vector<VariablesRiskCurve>& plans, const RiskPoints& risks,
                                  PictureLayout layout) {
    double reach = risks.uql_percent;
    for (const VariablesRiskCurve& p : plans)
        reach = std::max(reach, p.judgement->levels.uql);
    const PercentAxis axis = percent_axis(reach, 100.0);
    SvgFrame frame(out, quality_frame_axis(axis), probability_axis(), layout, plans.size(), true);
    frame.open(heading, quality_axis_title(BINOMIAL), "Probability of acceptance (%)");
    frame.level_line(1.0 - risks.alpha, "#888888", value_label(100.0 * (1.0 - risks.alpha)) + " %");
    frame.level_line(risks.beta, "#888888", value_label(100.0 * risks.beta) + " %");
    std::vector<LegendEntry> entries;
    for (std::size_t j = 0; j < plans.size(); ++j) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i <= VARIABLES_CURVE_SEGMENTS; ++i) {
            const double percent = segment_percent(axis, i);
            points.emplace_back(percent, variables_pa(plans[j].plan->oc, percent));
        }
        frame.curve(points, style_of(j));
        const VariablesJudgement& judgement = *plans[j].judgement;
        frame.mark(Mark::circle, risks.aql_percent, judgement.pa_at_aql, style_of(j).colour);
        frame.mark(Mark::triangle, risks.uql_percent, judgement.pa_at_uql, style_of(j).colour);
        char detail[160];
        std::snprintf(detail, sizeof detail, "%.4f at %s %% %s, %.4f at %s %% %s", judgement.pa_at_aql,
                      value_label(risks.aql_percent).c_str(), judgement.meets_aql ? "met" : "NOT met",
                      judgement.pa_at_uql, value_label(risks.uql_percent).c_str(),
                      judgement.meets_uql ? "met" : "NOT met");
        entries.push_back({style_of(j), plans[j].plan->label, detail});
    }
    // The two points themselves, in black, where the risks put them.
    frame.mark(Mark::square, risks.aql_percent, 1.0 - risks.alpha, "#000000");
    frame.mark(Mark::square, risks.uql_percent, risks.beta, "#000000");
    frame.legend(entries, {{Mark::square, "point"}, {Mark::circle, "at P1"}, {Mark::triangle, "at P2"}});
    frame.close();
}

void write_variables_assess_picture(TextOutput& out, const VariablesAssessRequest& request,
                                    const VariablesJudgement& judgement, PictureLayout layout) {
    write_variables_risk_picture(out, "The plan at the two risk points", {{&request.plan, &judgement}},
                                 request.risks, layout);
}

void write_variables_design_picture(TextOutput& out, const VariablesDesignRequest& request,
                                    const VariablesDesignResult& result, PictureLayout layout) {
    std::vector<VariablesRiskCurve> plans{{&*result.plan, &result.judgement}};
    if (result.formula_plan) plans.push_back({&*result.formula_plan, &*result.formula_judgement});
    write_variables_risk_picture(out, "The smallest plan and the formula plan", plans, request.risks, layout);
}

}  // namespace varnoke::plan
