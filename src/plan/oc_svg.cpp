#include "plan/oc_svg.hpp"

#include <cmath>
#include <cstddef>
#include <string>

#include "plan/acceptance_probability.hpp"

namespace varnoke::plan {

namespace {

// Page and plot area, in SVG user units (pixels at 96 dpi).
constexpr double WIDTH = 900.0;
constexpr double HEIGHT = 600.0;
constexpr double PLOT_LEFT = 90.0;
constexpr double PLOT_RIGHT = 835.0;
constexpr double PLOT_TOP = 60.0;
constexpr double PLOT_BOTTOM = 520.0;

constexpr int CURVE_SEGMENTS = 400;    // straight pieces per curve
constexpr int PROBABILITY_TICKS = 10;  // 0 %, 10 %, ..., 100 %
constexpr double MARK_SIZE = 5.5;
constexpr double LEGEND_WIDTH = 330.0;
constexpr double LEGEND_ROW = 42.0;  // height of one plan's entry
constexpr const char* FONT = "DejaVu Sans, Liberation Sans, Arial, Helvetica, sans-serif";

struct CurveStyle {
    const char* colour;
    const char* dashes;  // stroke-dasharray, "none" for a solid line
};

// Colours that stay distinct for the common colour-vision deficiencies,
// paired with dash patterns for grey print.
constexpr CurveStyle STYLES[] = {
    {"#0072B2", "none"}, {"#D55E00", "10,4"}, {"#009E73", "3,3"},          {"#CC79A7", "10,3,3,3"},
    {"#E69F00", "16,5"}, {"#56B4E9", "6,3"},  {"#000000", "10,3,3,3,3,3"},
};

const CurveStyle& style_of(std::size_t plan_index) {
    return STYLES[plan_index % (sizeof STYLES / sizeof STYLES[0])];
}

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

void draw_mark(std::FILE* out, Mark mark, double cx, double cy, const char* colour) {
    const double s = MARK_SIZE;
    switch (mark) {
        case Mark::circle:
            std::fprintf(out, "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\"", cx, cy, s);
            break;
        case Mark::square:
            std::fprintf(out, "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\"", cx - s * 0.85,
                         cy - s * 0.85, s * 1.7, s * 1.7);
            break;
        case Mark::triangle:
            std::fprintf(out, "<path d=\"M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z\"", cx, cy - s * 1.1, cx + s,
                         cy + s * 0.75, cx - s, cy + s * 0.75);
            break;
    }
    std::fprintf(out, " fill=\"white\" stroke=\"%s\" stroke-width=\"2\"/>\n", colour);
}

void draw_grid_and_axes(std::FILE* out, const Frame& frame, const PercentAxis& axis) {
    std::fputs("<g stroke=\"#d9d9d9\" stroke-width=\"1\">\n", out);
    for (int i = 1; i <= axis.ticks; ++i) {
        const double x = frame.x(i * axis.tick_step);
        std::fprintf(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", x, PLOT_TOP, x,
                     PLOT_BOTTOM);
    }
    for (int i = 1; i <= PROBABILITY_TICKS; ++i) {
        const double y = Frame::y(static_cast<double>(i) / PROBABILITY_TICKS);
        std::fprintf(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", PLOT_LEFT, y,
                     PLOT_RIGHT, y);
    }
    std::fputs("</g>\n", out);

    std::fprintf(out,
                 "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"none\" stroke=\"black\" "
                 "stroke-width=\"1.5\"/>\n",
                 PLOT_LEFT, PLOT_TOP, PLOT_RIGHT - PLOT_LEFT, PLOT_BOTTOM - PLOT_TOP);

    std::fprintf(out, "<g font-family=\"%s\" font-size=\"15\" fill=\"black\">\n", FONT);
    for (int i = 0; i <= axis.ticks; ++i) {
        const double x = frame.x(i * axis.tick_step);
        std::fprintf(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"black\"/>\n", x,
                     PLOT_BOTTOM, x, PLOT_BOTTOM + 6);
        std::fprintf(out, "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\">%s</text>\n", x,
                     PLOT_BOTTOM + 24, number_label(i * axis.tick_step).c_str());
    }
    for (int i = 0; i <= PROBABILITY_TICKS; ++i) {
        const double y = Frame::y(static_cast<double>(i) / PROBABILITY_TICKS);
        std::fprintf(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"black\"/>\n",
                     PLOT_LEFT - 6, y, PLOT_LEFT, y);
        std::fprintf(out, "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"end\">%d</text>\n", PLOT_LEFT - 10,
                     y + 5, i * 100 / PROBABILITY_TICKS);
    }
    std::fprintf(out, "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"17\">%s</text>\n",
                 (PLOT_LEFT + PLOT_RIGHT) / 2, PLOT_BOTTOM + 54, "Percent nonconforming (%)");
    std::fprintf(out,
                 "<text transform=\"translate(%.2f,%.2f) rotate(-90)\" text-anchor=\"middle\" "
                 "font-size=\"17\">%s</text>\n",
                 PLOT_LEFT - 58, (PLOT_TOP + PLOT_BOTTOM) / 2, "Probability of acceptance (%)");
    std::fprintf(out,
                 "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"20\" "
                 "font-weight=\"bold\">%s</text>\n",
                 WIDTH / 2, PLOT_TOP - 24, "Operating characteristic curves");
    std::fputs("</g>\n", out);
}

// Dashed lines across the plot at the three probabilities the levels stand
// for, labelled in the right margin.
void draw_reference_lines(std::FILE* out, double yield_fraction) {
    const double probabilities[] = {yield_fraction, 0.5, 1.0 - yield_fraction};
    std::fprintf(out, "<g font-family=\"%s\" font-size=\"13\" fill=\"#555555\">\n", FONT);
    for (const double p : probabilities) {
        const double y = Frame::y(p);
        std::fprintf(
            out,
            "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#888888\" stroke-width=\"1\" "
            "stroke-dasharray=\"6,4\"/>\n",
            PLOT_LEFT, y, PLOT_RIGHT, y);
        std::fprintf(out, "<text x=\"%.2f\" y=\"%.2f\">%s %%</text>\n", PLOT_RIGHT + 6, y + 4,
                     number_label(100.0 * p).c_str());
    }
    std::fputs("</g>\n", out);
}

void draw_curve(std::FILE* out, const Frame& frame, Plan plan, const CurveStyle& style) {
    std::fprintf(out,
                 "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" stroke-dasharray=\"%s\" "
                 "stroke-linejoin=\"round\" points=\"",
                 style.colour, style.dashes);
    for (int i = 0; i <= CURVE_SEGMENTS; ++i) {
        const double percent = frame.percent_max * i / CURVE_SEGMENTS;
        const double pa = acceptance_probability(plan.n, plan.ac, percent / 100.0);
        std::fprintf(out, "%s%.2f,%.2f", i == 0 ? "" : " ", frame.x(percent), Frame::y(pa));
    }
    std::fputs("\"/>\n", out);
}

// Each level: a mark on the curve where the plan reaches the level's
// probability, a dotted drop to the percent axis, and the same mark on it.
void draw_level_marks(std::FILE* out, const Frame& frame, const QualityLevels& levels, double yield_fraction,
                      const CurveStyle& style) {
    const struct {
        double percent;
        double probability;
        Mark mark;
    } marks[] = {{levels.aql, yield_fraction, Mark::circle},
                 {levels.iql, 0.5, Mark::square},
                 {levels.uql, 1.0 - yield_fraction, Mark::triangle}};
    for (const auto& m : marks) {
        const double x = frame.x(m.percent);
        const double y = Frame::y(m.probability);
        std::fprintf(
            out,
            "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" stroke-width=\"1.2\" "
            "stroke-dasharray=\"2,3\"/>\n",
            x, y, x, PLOT_BOTTOM, style.colour);
        draw_mark(out, m.mark, x, y, style.colour);
        draw_mark(out, m.mark, x, PLOT_BOTTOM, style.colour);
    }
}

void draw_legend(std::FILE* out, const std::vector<Plan>& plans, const std::vector<QualityLevels>& levels,
                 double yield_fraction) {
    const double key_row = 30.0;
    const double height = key_row + LEGEND_ROW * static_cast<double>(plans.size()) + 14.0;
    const double left = PLOT_RIGHT - LEGEND_WIDTH - 12.0;
    // Below the yield's reference line where it fits, else as low as the plot allows.
    const double top =
        std::fmax(std::fmin(Frame::y(yield_fraction) + 14.0, PLOT_BOTTOM - height - 10.0), PLOT_TOP + 10.0);
    std::fprintf(
        out,
        "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"white\" fill-opacity=\"0.9\" "
        "stroke=\"#888888\"/>\n",
        left, top, LEGEND_WIDTH, height);
    std::fprintf(out, "<g font-family=\"%s\" font-size=\"14\" fill=\"black\">\n", FONT);

    // The key to the three marks.
    const double key_y = top + 20.0;
    const char* const key_names[] = {"AQL", "IQL", "UQL"};
    const Mark key_marks[] = {Mark::circle, Mark::square, Mark::triangle};
    for (int k = 0; k < 3; ++k) {
        const double x = left + 20.0 + k * 100.0;
        draw_mark(out, key_marks[k], x, key_y - 5.0, "black");
        std::fprintf(out, "<text x=\"%.2f\" y=\"%.2f\">%s</text>\n", x + 12.0, key_y, key_names[k]);
    }

    for (std::size_t j = 0; j < plans.size(); ++j) {
        const CurveStyle& style = style_of(j);
        const double row_top = top + key_row + LEGEND_ROW * static_cast<double>(j);
        const double line_y = row_top + 14.0;
        std::fprintf(
            out,
            "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" stroke-width=\"2.5\" "
            "stroke-dasharray=\"%s\"/>\n",
            left + 10.0, line_y, left + 56.0, line_y, style.colour, style.dashes);
        std::fprintf(out, "<text x=\"%.2f\" y=\"%.2f\" font-weight=\"bold\">%s</text>\n", left + 66.0,
                     line_y + 5.0, plan_name(plans[j]).c_str());
        std::fprintf(
            out,
            "<text x=\"%.2f\" y=\"%.2f\" font-size=\"13\">AQL %.3f %%, IQL %.3f %%, UQL %.3f %%</text>\n",
            left + 10.0, line_y + 24.0, levels[j].aql, levels[j].iql, levels[j].uql);
    }
    std::fputs("</g>\n", out);
}

}  // namespace

void write_oc_svg(std::FILE* out, const std::vector<Plan>& plans, const std::vector<QualityLevels>& levels,
                  double yield_fraction, const PercentAxis& axis) {
    const Frame frame{axis.max};
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", out);
    std::fprintf(out,
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 "
                 "%.0f %.0f\">\n",
                 WIDTH, HEIGHT, WIDTH, HEIGHT);
    std::fputs("<title>Operating characteristic curves</title>\n", out);
    std::fprintf(out, "<rect width=\"%.0f\" height=\"%.0f\" fill=\"white\"/>\n", WIDTH, HEIGHT);
    draw_grid_and_axes(out, frame, axis);
    draw_reference_lines(out, yield_fraction);
    for (std::size_t j = 0; j < plans.size(); ++j)
        draw_curve(out, frame, plans[j], style_of(j));
    for (std::size_t j = 0; j < plans.size(); ++j) {
        draw_level_marks(out, frame, levels[j], yield_fraction, style_of(j));
    }
    draw_legend(out, plans, levels, yield_fraction);
    std::fputs("</svg>\n", out);
}

}  // namespace varnoke::plan
