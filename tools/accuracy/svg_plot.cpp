#include "svg_plot.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/fixed_effort/betinv.hpp"
#include "printed_value.hpp"

namespace varnoke::accuracy {

namespace {

constexpr double WIDTH = 820.0;
constexpr double HEIGHT = 520.0;
constexpr double LEFT = 90.0;
constexpr double RIGHT = 30.0;
constexpr double TOP = 50.0;
constexpr double BOTTOM = 70.0;
// An error of exactly zero has no logarithm; it is drawn at this floor.
constexpr double ZERO_FLOOR = 1e-17;
// After its bisections the beta inverse is within its bracket width of the root.
constexpr double BISECTION_BOUND_POINTS = 100.0 * fixed_effort::BETINV_BRACKET_WIDTH;

struct Axes {
    double x_lo_decade;
    double x_hi_decade;
    double y_lo_decade;
    double y_hi_decade;

    double x(double n) const {
        return LEFT + (std::log10(n) - x_lo_decade) / (x_hi_decade - x_lo_decade) * (WIDTH - LEFT - RIGHT);
    }
    double y(double error) const {
        const double e = std::max(error, ZERO_FLOOR);
        return HEIGHT - BOTTOM -
               (std::log10(e) - y_lo_decade) / (y_hi_decade - y_lo_decade) * (HEIGHT - TOP - BOTTOM);
    }
};

void write_reference_line(const Axes& axes, double error, const char* colour, const char* label,
                          std::FILE* out) {
    const double y = axes.y(error);
    std::fprintf(out,
                 "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1.5\" "
                 "stroke-dasharray=\"6 4\"/>\n",
                 LEFT, y, WIDTH - RIGHT, y, colour);
    std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"12\" fill=\"%s\">%s</text>\n", LEFT + 8.0,
                 y - 5.0, colour, label);
}

}  // namespace

bool write_error_plot(const AccuracyTally& tally, const ReportContext& context, std::FILE* out) {
    const auto& by_size = tally.largest_error_by_size();
    double largest = BISECTION_BOUND_POINTS;
    double smallest = HALF_LAST_DECIMAL;
    for (const auto& [n, error] : by_size) {
        largest = std::max(largest, static_cast<double>(error));
        smallest = std::min(smallest, std::max(static_cast<double>(error), ZERO_FLOOR));
    }
    const Axes axes{0.0, std::ceil(std::log10(static_cast<double>(context.sample_up_to))),
                    std::floor(std::log10(smallest)), std::ceil(std::log10(largest))};

    std::fprintf(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    std::fprintf(
        out,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
        "font-family=\"sans-serif\">\n",
        WIDTH, HEIGHT, WIDTH, HEIGHT);
    std::fprintf(out, "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n");
    std::fprintf(
        out,
        "<text x=\"%.1f\" y=\"28\" font-size=\"16\" text-anchor=\"middle\">Largest error of the AQL, IQL and "
        "UQL against the sample size n</text>\n",
        WIDTH / 2.0);

    // Grid and tick labels at every decade.
    for (double d = axes.x_lo_decade; d <= axes.x_hi_decade; d += 1.0) {
        const double x = axes.x(std::pow(10.0, d));
        std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", x, TOP,
                     x, HEIGHT - BOTTOM);
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"12\" text-anchor=\"middle\">%.0f</text>\n",
                     x, HEIGHT - BOTTOM + 18.0, std::pow(10.0, d));
    }
    for (double d = axes.y_lo_decade; d <= axes.y_hi_decade; d += 1.0) {
        const double y = axes.y(std::pow(10.0, d));
        std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", LEFT,
                     y, WIDTH - RIGHT, y);
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"12\" text-anchor=\"end\">1e%.0f</text>\n",
                     LEFT - 6.0, y + 4.0, d);
    }
    std::fprintf(
        out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"black\"/>\n",
        LEFT, TOP, WIDTH - LEFT - RIGHT, HEIGHT - TOP - BOTTOM);
    std::fprintf(out,
                 "<text x=\"%.1f\" y=\"%.1f\" font-size=\"13\" text-anchor=\"middle\">sample size n</text>\n",
                 (LEFT + WIDTH - RIGHT) / 2.0, HEIGHT - 22.0);
    std::fprintf(
        out,
        "<text x=\"20\" y=\"%.1f\" font-size=\"13\" text-anchor=\"middle\" transform=\"rotate(-90 20 %.1f)\">"
        "largest |computed - exact| (percentage points)</text>\n",
        (TOP + HEIGHT - BOTTOM) / 2.0, (TOP + HEIGHT - BOTTOM) / 2.0);

    write_reference_line(axes, HALF_LAST_DECIMAL, "#c0392b",
                         "0.0005: half a unit of the last printed decimal", out);
    write_reference_line(axes, BISECTION_BOUND_POINTS, "#7f8c8d", "0.078: bound after the bisections", out);

    for (const auto& [n, error] : by_size) {
        const bool every_plan = n <= context.every_plan_up_to;
        std::fprintf(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\"/>\n", axes.x(n),
                     axes.y(static_cast<double>(error)), every_plan ? 1.6 : 2.4,
                     every_plan ? "#2471a3" : "#d35400");
    }

    // Legend, bottom right, where the errors are large and the plot is empty.
    const double lx = WIDTH - RIGHT - 190.0;
    const double ly = HEIGHT - BOTTOM - 40.0;
    std::fprintf(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"#2471a3\"/>\n", lx, ly);
    std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"12\">every plan (n &lt;= %d)</text>\n",
                 lx + 8.0, ly + 4.0, context.every_plan_up_to);
    std::fprintf(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"#d35400\"/>\n", lx, ly + 18.0);
    std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"12\">sample of larger plans</text>\n",
                 lx + 8.0, ly + 22.0);
    std::fprintf(out, "</svg>\n");
    return std::ferror(out) == 0;
}

}  // namespace varnoke::accuracy
