#include "plan/oc_svg.hpp"

#include <cmath>
#include <cstddef>
#include <string>

#include "plan/curve_style.hpp"
#include "plan/percent_text.hpp"

namespace varnoke::plan {

namespace {

// Page and plot area, in SVG user units (pixels at 96 dpi).
constexpr double WIDTH = 1240.0;
constexpr double HEIGHT = 600.0;
constexpr double PLOT_LEFT = 90.0;
constexpr double PLOT_RIGHT = 835.0;
constexpr double PLOT_TOP = 60.0;
constexpr double PLOT_BOTTOM = 520.0;

constexpr int CURVE_SEGMENTS = 400;    // straight pieces per curve
constexpr int PROBABILITY_TICKS = 10;  // 0 %, 10 %, ..., 100 %
constexpr double MARK_SIZE = 5.5;
// The legend stands right of the plot, beyond the reference lines' labels,
// so that it never covers a curve or a mark.
constexpr double LEGEND_LEFT = PLOT_RIGHT + 60.0;
constexpr double LEGEND_WIDTH = WIDTH - LEGEND_LEFT - 15.0;
constexpr double LEGEND_ROW = 46.0;  // height of one plan's entry
constexpr const char* FONT = PICTURE_FONT;

enum class Mark { circle, square, triangle };

struct Frame {
    double percent_max;
    double x(double percent) const { return PLOT_LEFT + percent / percent_max * (PLOT_RIGHT - PLOT_LEFT); }
    static double y(double probability) { return PLOT_BOTTOM - probability * (PLOT_BOTTOM - PLOT_TOP); }
};

// A tick label without trailing zeros: 2.5, 10, 0.25.
std::string number_label(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(value * 1e6) / 1e6);
    return text;
}

void draw_mark(TextOutput& out, Mark mark, double cx, double cy, const char* colour) {
    const double s = MARK_SIZE;
    switch (mark) {
        case Mark::circle:
            out.print("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\"", cx, cy, s);
            break;
        case Mark::square:
            out.print("<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\"", cx - s * 0.85,
                      cy - s * 0.85, s * 1.7, s * 1.7);
            break;
        case Mark::triangle:
            out.print("<path d=\"M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z\"", cx, cy - s * 1.1, cx + s,
                      cy + s * 0.75, cx - s, cy + s * 0.75);
            break;
    }
    out.print(" fill=\"white\" stroke=\"%s\" stroke-width=\"2\"/>\n", colour);
}

void draw_grid_and_axes(TextOutput& out, const Frame& frame, const PercentAxis& axis,
                        const exact::Model& model) {
    out.put("<g stroke=\"#d9d9d9\" stroke-width=\"1\">\n");
    for (int i = 1; i <= axis.ticks; ++i) {
        const double x = frame.x(i * axis.tick_step);
        out.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", x, PLOT_TOP, x, PLOT_BOTTOM);
    }
    for (int i = 1; i <= PROBABILITY_TICKS; ++i) {
        const double y = Frame::y(static_cast<double>(i) / PROBABILITY_TICKS);
        out.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", PLOT_LEFT, y, PLOT_RIGHT, y);
    }
    out.put("</g>\n");

    out.print(
        "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"none\" stroke=\"black\" "
        "stroke-width=\"1.5\"/>\n",
        PLOT_LEFT, PLOT_TOP, PLOT_RIGHT - PLOT_LEFT, PLOT_BOTTOM - PLOT_TOP);

    out.print("<g font-family=\"%s\" font-size=\"15\" fill=\"black\">\n", FONT);
    for (int i = 0; i <= axis.ticks; ++i) {
        const double x = frame.x(i * axis.tick_step);
        out.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"black\"/>\n", x,
                  PLOT_BOTTOM, x, PLOT_BOTTOM + 6);
        out.print("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\">%s</text>\n", x, PLOT_BOTTOM + 24,
                  number_label(i * axis.tick_step).c_str());
    }
    for (int i = 0; i <= PROBABILITY_TICKS; ++i) {
        const double y = Frame::y(static_cast<double>(i) / PROBABILITY_TICKS);
        out.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"black\"/>\n", PLOT_LEFT - 6,
                  y, PLOT_LEFT, y);
        out.print("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"end\">%d</text>\n", PLOT_LEFT - 10, y + 5,
                  i * 100 / PROBABILITY_TICKS);
    }
    out.print("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"17\">%s</text>\n",
              (PLOT_LEFT + PLOT_RIGHT) / 2, PLOT_BOTTOM + 54,
              model.kind == exact::ModelKind::poisson          ? "Nonconformities per 100 units"
              : model.kind == exact::ModelKind::hypergeometric ? "Percent nonconforming in the lot (%)"
                                                               : "Percent nonconforming (%)");
    out.print(
        "<text transform=\"translate(%.2f,%.2f) rotate(-90)\" text-anchor=\"middle\" "
        "font-size=\"17\">%s</text>\n",
        PLOT_LEFT - 58, (PLOT_TOP + PLOT_BOTTOM) / 2, "Probability of acceptance (%)");
    out.print(
        "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"20\" "
        "font-weight=\"bold\">%s</text>\n",
        (PLOT_LEFT + PLOT_RIGHT) / 2, PLOT_TOP - 24, "Operating characteristic curves");
    out.put("</g>\n");
}

// Dashed lines across the plot at the three probabilities the levels stand
// for, labelled in the right margin.
void draw_reference_lines(TextOutput& out, double yield_fraction) {
    const double probabilities[] = {yield_fraction, 0.5, 1.0 - yield_fraction};
    out.print("<g font-family=\"%s\" font-size=\"13\" fill=\"#555555\">\n", FONT);
    for (const double p : probabilities) {
        const double y = Frame::y(p);
        out.print(
            "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#888888\" stroke-width=\"1\" "
            "stroke-dasharray=\"6,4\"/>\n",
            PLOT_LEFT, y, PLOT_RIGHT, y);
        out.print("<text x=\"%.2f\" y=\"%.2f\">%s %%</text>\n", PLOT_RIGHT + 6, y + 4,
                  number_label(100.0 * p).c_str());
    }
    out.put("</g>\n");
}

void draw_curve(TextOutput& out, const Frame& frame, const NamedPlan& plan, const exact::Model& model,
                const CurveStyle& style) {
    out.print(
        "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" stroke-dasharray=\"%s\" "
        "stroke-linejoin=\"round\" points=\"",
        style.colour, style.dashes);
    for (int i = 0; i <= CURVE_SEGMENTS; ++i) {
        const double percent = frame.percent_max * i / CURVE_SEGMENTS;
        const double pa = evaluate(plan.plan, model, percent).point.pa;
        out.print("%s%.2f,%.2f", i == 0 ? "" : " ", frame.x(percent), Frame::y(pa));
    }
    out.put("\"/>\n");
}

// Each level: a mark on the curve where the plan reaches the level's
// probability, a dotted drop to the percent axis, and the same mark on it.
// The mark stands where the curve really is at the level: in a lot the OC
// moves in steps and may pass the level's probability between two of them.
void draw_level_marks(TextOutput& out, const Frame& frame, const NamedPlan& plan, const exact::Model& model,
                      const QualityLevels& levels, const CurveStyle& style) {
    const auto pa = [&](double percent) { return evaluate(plan.plan, model, percent).point.pa; };
    const struct {
        double percent;
        double probability;
        Mark mark;
    } marks[] = {{levels.aql, pa(levels.aql), Mark::circle},
                 {levels.iql, pa(levels.iql), Mark::square},
                 {levels.uql, pa(levels.uql), Mark::triangle}};
    for (const auto& m : marks) {
        const double x = frame.x(m.percent);
        const double y = Frame::y(m.probability);
        out.print(
            "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" stroke-width=\"1.2\" "
            "stroke-dasharray=\"2,3\"/>\n",
            x, y, x, PLOT_BOTTOM, style.colour);
        draw_mark(out, m.mark, x, y, style.colour);
        draw_mark(out, m.mark, x, PLOT_BOTTOM, style.colour);
    }
}

void draw_legend(TextOutput& out, const CurveRequest& request, const CurveLevels& levels) {
    const double key_row = 30.0;
    const double height = key_row + LEGEND_ROW * static_cast<double>(request.plans.size()) + 8.0;
    const double left = LEGEND_LEFT;
    const double top = PLOT_TOP;
    out.print(
        "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"white\" stroke=\"#888888\"/>\n",
        left, top, LEGEND_WIDTH, height);
    out.print("<g font-family=\"%s\" font-size=\"14\" fill=\"black\">\n", FONT);

    // The key to the three marks.
    const double key_y = top + 20.0;
    const char* const key_names[] = {"AQL", "IQL", "UQL"};
    const Mark key_marks[] = {Mark::circle, Mark::square, Mark::triangle};
    for (int k = 0; k < 3; ++k) {
        const double x = left + 20.0 + k * 90.0;
        draw_mark(out, key_marks[k], x, key_y - 5.0, "black");
        out.print("<text x=\"%.2f\" y=\"%.2f\">%s</text>\n", x + 12.0, key_y, key_names[k]);
    }

    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        const CurveStyle& style = style_of(j);
        const QualityLevels& l = levels.plans[j].exact;
        const double row_top = top + key_row + LEGEND_ROW * static_cast<double>(j);
        const double line_y = row_top + 14.0;
        out.print(
            "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" stroke-width=\"2.5\" "
            "stroke-dasharray=\"%s\"/>\n",
            left + 10.0, line_y, left + 56.0, line_y, style.colour, style.dashes);
        out.print("<text x=\"%.2f\" y=\"%.2f\" font-weight=\"bold\">%s</text>\n", left + 66.0, line_y + 5.0,
                  request.plans[j].label.c_str());
        out.print("<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\">AQL %s %%, IQL %s %%, UQL %s %%</text>\n",
                  left + 10.0, line_y + 24.0, percent_text(l.aql).c_str(), percent_text(l.iql).c_str(),
                  percent_text(l.uql).c_str());
    }
    out.put("</g>\n");
}

}  // namespace

void write_oc_svg(TextOutput& out, const CurveRequest& request, const CurveLevels& levels) {
    const Frame frame{levels.axis.max};
    out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out.print(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 "
        "%.0f %.0f\">\n",
        WIDTH, HEIGHT, WIDTH, HEIGHT);
    out.put("<title>Operating characteristic curves</title>\n");
    out.print("<rect width=\"%.0f\" height=\"%.0f\" fill=\"white\"/>\n", WIDTH, HEIGHT);
    draw_grid_and_axes(out, frame, levels.axis, request.model);
    draw_reference_lines(out, request.yield_fraction);
    for (std::size_t j = 0; j < request.plans.size(); ++j)
        draw_curve(out, frame, request.plans[j], request.model, style_of(j));
    for (std::size_t j = 0; j < request.plans.size(); ++j) {
        draw_level_marks(out, frame, request.plans[j], request.model, levels.plans[j].exact, style_of(j));
    }
    draw_legend(out, request, levels);
    out.put("</svg>\n");
}

}  // namespace varnoke::plan
