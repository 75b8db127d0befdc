#include "plan/rectifying_output.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/exact/attributes/rectifying_sampling.hpp"
#include "plan/curve_style.hpp"
#include "plan/percent_text.hpp"

namespace varnoke::plan {

RectifyingValues rectifying_values(const exact::SamplingPlan& plan, const exact::Model& model,
                                   std::int64_t lot, const Evaluation& e) {
    const double aoq = e.defectives ? exact::average_outgoing_quality_in_lot(e.point, lot, *e.defectives)
                                    : exact::average_outgoing_quality(plan, e.point, lot, e.percent / 100.0);
    (void)model;
    return RectifyingValues{100.0 * aoq, exact::average_total_inspection(plan, e.point, lot)};
}

PlanAoql plan_aoql(const exact::SamplingPlan& plan, const exact::Model& model, std::int64_t lot) {
    const exact::AverageOutgoingQualityLimit l = exact::average_outgoing_quality_limit(plan, model.kind, lot);
    return PlanAoql{100.0 * l.aoql, 100.0 * l.quality, l.defectives};
}

namespace {

constexpr double WIDTH = 1000.0;
constexpr double HEIGHT = 560.0;
constexpr double LEFT = 100.0;
constexpr double RIGHT = 700.0;
constexpr double TOP = 60.0;
constexpr double BOTTOM = 480.0;
constexpr int SEGMENTS = 400;
constexpr int VALUE_TICKS = 5;
constexpr const char* FONT = PICTURE_FONT;

std::string label(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(value * 1e6) / 1e6);
    return text;
}

// A round step that divides [0, top] into about VALUE_TICKS parts.
double nice_step(double top) {
    if (!(top > 0.0)) return 1.0;
    const double raw = top / VALUE_TICKS;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    return 10.0 * power;
}

double value_at(const exact::SamplingPlan& plan, const exact::Model& model, std::int64_t lot, double percent,
                RectifyingPicture picture) {
    const Evaluation e = evaluate(plan, model, percent);
    if (picture == RectifyingPicture::asn) return e.point.asn;
    const RectifyingValues v = rectifying_values(plan, model, lot, e);
    return picture == RectifyingPicture::aoq ? v.aoq_percent : v.ati;
}

}  // namespace

void write_rectifying_svg(TextOutput& out, const CurveRequest& request, const CurveLevels& levels,
                          RectifyingPicture picture) {
    const std::int64_t lot = request.rectifying_lot.value_or(0);
    const double percent_max = levels.axis.max;
    std::vector<std::vector<double>> curves;
    std::vector<PlanAoql> limits;
    double top = 0.0;
    for (const NamedPlan& plan : request.plans) {
        std::vector<double> values(SEGMENTS + 1);
        for (int i = 0; i <= SEGMENTS; ++i) {
            values[static_cast<std::size_t>(i)] =
                value_at(plan.plan, request.model, lot, percent_max * i / SEGMENTS, picture);
            top = std::max(top, values[static_cast<std::size_t>(i)]);
        }
        curves.push_back(std::move(values));
        if (picture == RectifyingPicture::aoq) {
            limits.push_back(plan_aoql(plan.plan, request.model, lot));
            top = std::max(top, limits.back().percent);
        }
    }
    if (picture == RectifyingPicture::ati) top = static_cast<double>(lot);
    const double step = nice_step(top);
    const double y_max = std::max(step, std::ceil(top / step - 1e-9) * step);
    const auto x = [&](double percent) { return LEFT + percent / percent_max * (RIGHT - LEFT); };
    const auto y = [&](double value) { return BOTTOM - value / y_max * (BOTTOM - TOP); };
    const char* title = picture == RectifyingPicture::aoq   ? "Average outgoing quality"
                        : picture == RectifyingPicture::ati ? "Average total inspection"
                                                            : "Average sample number";
    const char* axis = picture == RectifyingPicture::aoq   ? (request.model.kind == exact::ModelKind::poisson
                                                                  ? "AOQ (nonconformities per 100 units)"
                                                                  : "AOQ (percent nonconforming)")
                       : picture == RectifyingPicture::ati ? "ATI (units per lot)"
                                                           : "ASN (units per lot)";

    out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out.print(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f "
        "%.0f\">\n",
        WIDTH, HEIGHT, WIDTH, HEIGHT);
    out.print("<title>%s</title>\n<rect width=\"%.0f\" height=\"%.0f\" fill=\"white\"/>\n", title, WIDTH,
              HEIGHT);
    out.put("<g stroke=\"#d9d9d9\" stroke-width=\"1\">\n");
    for (int i = 1; i <= levels.axis.ticks; ++i)
        out.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", x(i * levels.axis.tick_step),
                  TOP, x(i * levels.axis.tick_step), BOTTOM);
    for (double v = step; v <= y_max * (1 + 1e-9); v += step)
        out.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", LEFT, y(v), RIGHT, y(v));
    out.put("</g>\n");
    out.print(
        "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"none\" stroke=\"black\" "
        "stroke-width=\"1.5\"/>\n",
        LEFT, TOP, RIGHT - LEFT, BOTTOM - TOP);
    out.print("<g font-family=\"%s\" font-size=\"15\" fill=\"black\">\n", FONT);
    for (int i = 0; i <= levels.axis.ticks; ++i)
        out.print("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\">%s</text>\n",
                  x(i * levels.axis.tick_step), BOTTOM + 24, label(i * levels.axis.tick_step).c_str());
    for (double v = 0.0; v <= y_max * (1 + 1e-9); v += step)
        out.print("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"end\">%s</text>\n", LEFT - 10, y(v) + 5,
                  label(v).c_str());
    out.print("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"17\">%s</text>\n",
              (LEFT + RIGHT) / 2, BOTTOM + 54,
              request.model.kind == exact::ModelKind::poisson ? "Incoming nonconformities per 100 units"
                                                              : "Incoming percent nonconforming (%)");
    out.print(
        "<text transform=\"translate(%.2f,%.2f) rotate(-90)\" text-anchor=\"middle\" "
        "font-size=\"17\">%s</text>\n",
        LEFT - 70, (TOP + BOTTOM) / 2, axis);
    out.print(
        "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"20\" font-weight=\"bold\">%s, lots "
        "of "
        "N = %lld</text>\n",
        (LEFT + RIGHT) / 2, TOP - 24, title, static_cast<long long>(lot));
    out.put("</g>\n");

    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        out.print(
            "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" stroke-dasharray=\"%s\" "
            "stroke-linejoin=\"round\" points=\"",
            style_of(j).colour, style_of(j).dashes);
        for (int i = 0; i <= SEGMENTS; ++i)
            out.print("%s%.2f,%.2f", i == 0 ? "" : " ", x(percent_max * i / SEGMENTS),
                      y(curves[j][static_cast<std::size_t>(i)]));
        out.put("\"/>\n");
    }
    // The AOQL: a dashed line at its height, a mark where it is reached.
    for (std::size_t j = 0; j < limits.size(); ++j) {
        const PlanAoql& l = limits[j];
        out.print(
            "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" stroke-width=\"1.2\" "
            "stroke-dasharray=\"6,4\"/>\n",
            LEFT, y(l.percent), RIGHT, y(l.percent), style_of(j).colour);
        out.print(
            "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"5.5\" fill=\"white\" stroke=\"%s\" stroke-width=\"2\"/>\n",
            x(l.at_percent), y(l.percent), style_of(j).colour);
    }
    // The legend, right of the plot.
    const double legend_left = RIGHT + 30.0;
    out.print("<g font-family=\"%s\" font-size=\"14\" fill=\"black\">\n", FONT);
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        const double row = TOP + 10.0 + 46.0 * static_cast<double>(j);
        out.print(
            "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" stroke-width=\"2.5\" "
            "stroke-dasharray=\"%s\"/>\n",
            legend_left, row + 4, legend_left + 40, row + 4, style_of(j).colour, style_of(j).dashes);
        out.print("<text x=\"%.2f\" y=\"%.2f\" font-weight=\"bold\">%s</text>\n", legend_left + 50, row + 9,
                  request.plans[j].label.c_str());
        if (j < limits.size())
            out.print("<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\">AOQL %s %% at %s %%</text>\n",
                      legend_left, row + 28, percent_text(limits[j].percent).c_str(),
                      percent_text(limits[j].at_percent).c_str());
    }
    out.put("</g>\n</svg>\n");
}

}  // namespace varnoke::plan
