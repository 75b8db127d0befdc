#include "plan/pictures/bayes_pictures.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/exact/attributes/operating_characteristic.hpp"
#include "plan/output/bayes_text.hpp"
#include "plan/output/percent_text.hpp"
#include "plan/pictures/palette.hpp"
#include "plan/pictures/quality_axis.hpp"
#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

namespace {

constexpr const char* AQL_COLOUR = "#009E73";
constexpr const char* RQL_COLOUR = "#D55E00";
constexpr const char* BETWEEN_COLOUR = "#E69F00";
constexpr const char* PRIOR_COLOUR = "#777777";
constexpr std::size_t MOST_PLANS_DRAWN = 8;
constexpr double VISIBLE_TAIL = 1e-5;  // a lot's classes left out of its picture on either side

// Text for the picture: the comparisons of "p < RQL" written as XML wants them.
std::string xml_text(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else if (c == '&')
            escaped += "&amp;";
        else
            escaped += c;
    }
    return escaped;
}

// A vertical line across the plot at a quality, labelled inside the plot
// just right of its top, `row` lines down (so that two near lines keep
// their labels apart).
void quality_line(SvgFrame& frame, double x, double y_top, const char* colour, const std::string& label,
                  int row) {
    frame.drop_line(x, y_top, colour);
    frame.out().print(
        "<text x=\"%.2f\" y=\"%.2f\" font-family=\"%s\" font-size=\"13\" fill=\"%s\">%s</text>\n",
        frame.x(x) + 4.0, frame.y(y_top) + 16.0 + 16.0 * row, PICTURE_FONT, colour, xml_text(label).c_str());
}

void aql_rql_lines(SvgFrame& frame, const BayesPrior& prior, double y_top) {
    quality_line(frame, prior.aql_percent, y_top, AQL_COLOUR, "AQL " + percent_text(prior.aql_percent) + " %",
                 0);
    quality_line(frame, prior.rql_percent, y_top, RQL_COLOUR, "RQL " + percent_text(prior.rql_percent) + " %",
                 1);
}

// The top of a density axis: the largest finite density on the grid away
// from the ends (the first and last hundredth of the axis), where a density
// with a pole rises without bound; a curve higher there is held at the top.
// Near the ends only if nothing else is positive.
double density_top(const std::vector<DensityPoint>& density, const PercentAxis& axis) {
    double inner = 0.0, all = 0.0;
    const double near_end = axis.max / 100.0;
    for (const DensityPoint& point : density) {
        for (const double v : point.values) {
            if (!std::isfinite(v)) continue;
            all = std::max(all, v);
            if (point.percent >= near_end && point.percent <= 100.0 - near_end) inner = std::max(inner, v);
        }
    }
    const double top = inner > 0.0 ? inner : all;
    return top > 0.0 ? top : 1.0;
}

FrameAxis density_axis(double top) {
    FrameAxis axis = round_axis(top * 1.08);
    return axis;
}

// The curve of one column of the densities, held within the plot.
std::vector<std::pair<double, double>> density_curve(const std::vector<DensityPoint>& density,
                                                     std::size_t column, double y_max) {
    std::vector<std::pair<double, double>> points;
    for (const DensityPoint& point : density) {
        const double v = point.values[column];
        if (std::isnan(v)) continue;
        points.emplace_back(point.percent, std::min(v, y_max));
    }
    return points;
}

std::string beta_label(const exact::BetaShape& s) {
    char text[96];
    std::snprintf(text, sizeof text, "Beta(%.4g, %.4g)", s.a, s.b);
    return text;
}

void write_density_picture(TextOutput& out, const std::string& heading, const BayesPrior& prior,
                           const PercentAxis& axis, const std::vector<DensityPoint>& density,
                           const std::vector<LegendEntry>& entries, PictureLayout layout) {
    const FrameAxis y = density_axis(density_top(density, axis));
    SvgFrame frame(out, quality_frame_axis(axis), y, layout, entries.size());
    frame.open(heading, "Fraction nonconforming p of the process (%)", "Density (per percentage point)");
    aql_rql_lines(frame, prior, y.max);
    // One curve a column of the densities; the legend may say more.
    const std::size_t curves = density.empty() ? 0 : std::min(entries.size(), density.front().values.size());
    for (std::size_t j = 0; j < curves; ++j)
        frame.curve(density_curve(density, j, y.max), entries[j].style);
    std::vector<LegendEntry> escaped = entries;
    for (LegendEntry& e : escaped) {
        e.name = xml_text(e.name);
        e.detail = xml_text(e.detail);
    }
    frame.legend(escaped);
    frame.close();
}

std::string regions_detail(const exact::BetaRegions& r) {
    return "below AQL " + probability_text(r.log_below_aql) + ", above RQL " +
           probability_text(r.log_above_rql);
}

}  // namespace

void write_bayes_infer_picture(TextOutput& out, const BayesInferRequest& request,
                               const BayesInference& inference, PictureLayout layout) {
    const std::string heading = "Prior and posterior after " + std::to_string(request.d) +
                                " nonconforming in " + std::to_string(request.n);
    write_density_picture(
        out, heading, request.prior, inference.axis, inference.density,
        {LegendEntry{CurveStyle{PRIOR_COLOUR, "8,4"}, "prior " + beta_label(inference.prior.shape),
                     regions_detail(inference.prior.regions)},
         LegendEntry{style_of(0), "posterior " + beta_label(inference.posterior.shape),
                     regions_detail(inference.posterior.regions)},
         LegendEntry{CurveStyle{"white", "none"},
                     "Bayes factor " + factor_text(inference.log_bayes_factors.below_rql),
                     "for p < RQL against p >= RQL"}},
        layout);
}

void write_bayes_assess_picture(TextOutput& out, const BayesAssessRequest& request, const BayesAssessment& a,
                                PictureLayout layout) {
    std::vector<LegendEntry> entries{
        LegendEntry{CurveStyle{PRIOR_COLOUR, "8,4"}, "prior " + beta_label(a.prior.shape),
                    regions_detail(a.prior.regions)},
        LegendEntry{style_of(0), "given accepted, P = " + probability_text(a.through.log_accept),
                    regions_detail(a.through.accepted)}};
    if (std::isfinite(static_cast<double>(a.through.log_reject)))
        entries.push_back(LegendEntry{style_of(1),
                                      "given rejected, P = " + probability_text(a.through.log_reject),
                                      regions_detail(a.through.rejected)});
    write_density_picture(out, "The plan " + request.plan.label + " seen through the prior", request.prior,
                          a.axis, a.density, entries, layout);
}

void write_bayes_plan_picture(TextOutput& out, const BayesPlanRequest& request, const BayesPlanResult& result,
                              PictureLayout layout) {
    FrameAxis y;
    y.max = 1.0;
    y.step = 0.1;
    y.ticks = 10;
    y.label = [](double p) { return value_label(100.0 * p); };
    const std::size_t drawn = std::min(result.rows.size(), MOST_PLANS_DRAWN - 1);
    SvgFrame frame(out, quality_frame_axis(result.axis), y, layout, drawn + 1);
    frame.open("Classical OC of the plans reaching BF " + factor_text(std::log(request.bayes_factor)),
               "Fraction nonconforming p (%)", "Probability of acceptance (%)");
    aql_rql_lines(frame, request.prior, 1.0);
    // The prior's density, scaled to the height of the plot, behind the curves.
    const std::vector<double> grid = density_grid(result.axis, {request.prior.shape});
    double top = 0.0;
    std::vector<DensityPoint> prior;
    for (const double percent : grid) {
        const double f = exact::beta_density(request.prior.shape.a, request.prior.shape.b, percent / 100.0);
        prior.push_back(DensityPoint{percent, {f}});
    }
    top = density_top(prior, result.axis);
    std::vector<std::pair<double, double>> prior_curve;
    for (const DensityPoint& point : prior)
        if (!std::isnan(point.values[0]))
            prior_curve.emplace_back(point.percent, std::min(point.values[0] / top, 1.0));
    const CurveStyle prior_style{PRIOR_COLOUR, "8,4"};
    frame.curve(prior_curve, prior_style);
    std::vector<LegendEntry> entries{
        {prior_style, "prior density (scaled)", beta_label(request.prior.shape)}};
    for (std::size_t j = 0; j < drawn; ++j) {
        const exact::BayesPlan& p = result.rows[j].plan;
        exact::SamplingPlan plan;
        plan.stages.push_back(exact::Stage{p.n, p.c, p.c + 1});
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i <= CURVE_SEGMENTS; ++i) {
            const double percent = curve_quality(result.axis, i);
            points.emplace_back(percent,
                                exact::operating_point(plan, exact::ModelKind::binomial, percent / 100.0).pa);
        }
        frame.curve(points, style_of(j));
        entries.push_back(
            {style_of(j), "n=" + std::to_string(p.n) + ", c=" + std::to_string(p.c),
             "BF " + factor_text(p.log_bayes_factors.below_rql) + ", Pa(RQL) " +
                 probability_text(std::log(static_cast<long double>(result.rows[j].pa_at_rql)))});
    }
    frame.legend(entries);
    frame.close();
}

void write_bayes_lot_picture(TextOutput& out, const BayesLotRequest& request, const BayesLot& lot,
                             PictureLayout layout) {
    const exact::LotPrediction& p = lot.prediction;
    const auto class_first = [&](std::size_t j) {
        return p.first + static_cast<std::int64_t>(j) * p.class_width;
    };
    const auto class_last = [&](std::size_t j) {
        return std::min(class_first(j) + p.class_width - 1, p.last);
    };
    // The classes drawn: all but tails of VISIBLE_TAIL each, and the classes
    // at both boundaries where the table has them.
    std::size_t from = 0, to = p.classes.size() - 1;
    double below = 0.0;
    while (from < to && below + p.classes[from] < VISIBLE_TAIL && class_last(from) < lot.good_at_most) {
        below += p.classes[from];
        ++from;
    }
    double above = 0.0;
    while (to > from && above + p.classes[to] < VISIBLE_TAIL && class_first(to) > lot.bad_above + 1) {
        above += p.classes[to];
        --to;
    }
    // The x axis counts from a round origin at or below the first count drawn.
    const double first = static_cast<double>(class_first(from)),
                 end = static_cast<double>(class_last(to) + 1);
    const FrameAxis probe = round_axis(end - first);
    const double origin = std::floor(first / probe.step) * probe.step;
    FrameAxis x = round_axis(end - origin);
    x.label = [origin](double v) { return value_label(origin + v); };
    double top = 0.0;
    for (const double c : p.classes)
        top = std::max(top, c);
    const FrameAxis y = round_axis(std::max(top, 1e-300) * 1.08);
    SvgFrame frame(out, x, y, layout, 3);
    const std::string heading = "Nonconforming units in the lot of " + std::to_string(request.lot) +
                                " after " + std::to_string(request.d) + " in " + std::to_string(request.n);
    frame.open(heading,
               p.class_width > 1
                   ? "Nonconforming units D in the lot (classes of " + std::to_string(p.class_width) + ")"
                   : std::string("Nonconforming units D in the lot"),
               p.class_width > 1 ? "Probability of the class" : "Probability");
    for (std::size_t j = from; j <= to; ++j) {
        const std::int64_t low = class_first(j), high = class_last(j);
        const char* colour = high <= lot.good_at_most ? AQL_COLOUR
                             : low > lot.bad_above    ? RQL_COLOUR
                                                      : BETWEEN_COLOUR;
        const double left = frame.x(static_cast<double>(low) - origin);
        const double right = frame.x(static_cast<double>(high + 1) - origin);
        const double height = frame.plot_bottom() - frame.y(p.classes[j]);
        frame.out().print(
            "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"%s\" stroke=\"white\" "
            "stroke-width=\"0.5\"/>\n",
            left, frame.plot_bottom() - height, std::max(right - left, 0.5), height, colour);
    }
    const auto boundary = [&](std::int64_t after, const char* colour, const std::string& label, int row) {
        const double at = static_cast<double>(after + 1) - origin;
        if (at < 0.0 || at > x.max) return;
        quality_line(frame, at, y.max, colour, label, row);
    };
    boundary(
        lot.good_at_most, AQL_COLOUR,
        "AQL x N = " + percent_text(request.prior.aql_percent * static_cast<double>(request.lot) / 100.0), 0);
    boundary(
        lot.bad_above, RQL_COLOUR,
        "RQL x N = " + percent_text(request.prior.rql_percent * static_cast<double>(request.lot) / 100.0), 1);
    frame.legend(
        {{CurveStyle{AQL_COLOUR, "none"},
          xml_text("D <= ") + std::to_string(lot.good_at_most) + ": " + probability_text(p.log_good),
          "at most AQL x N"},
         {CurveStyle{BETWEEN_COLOUR, "none"}, "between: " + probability_text(p.log_between), ""},
         {CurveStyle{RQL_COLOUR, "none"},
          "D > " + std::to_string(lot.bad_above) + ": " + probability_text(p.log_bad), "more than RQL x N"}});
    frame.close();
}

}  // namespace varnoke::plan
