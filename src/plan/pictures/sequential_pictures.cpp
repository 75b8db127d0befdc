#include "plan/pictures/sequential_pictures.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plan/output/percent_text.hpp"
#include "plan/output/sequential_text.hpp"
#include "plan/pictures/palette.hpp"
#include "plan/pictures/probability_axis.hpp"
#include "plan/pictures/quality_axis.hpp"
#include "plan/pictures/svg_frame.hpp"

namespace varnoke::plan {

namespace {

// The truncated plan's curves are walks over (n, count): fewer segments
// than the attribute plans' pictures, still smooth.
constexpr int SEQUENTIAL_SEGMENTS = 200;

constexpr CurveStyle ACCEPT_STYLE{"#009E73", "none"};
constexpr CurveStyle REJECT_STYLE{"#D55E00", "none"};
constexpr CurveStyle ACCEPT_NUMBERS{"#009E73", "3,3"};
constexpr CurveStyle REJECT_NUMBERS{"#D55E00", "3,3"};
constexpr CurveStyle PATH_STYLE{"#0072B2", "none"};

std::string plan_heading(const SequentialRequest& request) {
    return "Sequential plan, AQL " + percent_text(request.risks.aql_percent) + " %, UQL " +
           percent_text(request.risks.uql_percent) + " %";
}

void text_at(SvgFrame& frame, double x, double y, const char* anchor, const char* colour,
             const std::string& text) {
    frame.out().print(
        "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"%s\" font-family=\"%s\" font-size=\"15\" fill=\"%s\" "
        "font-style=\"italic\">%s</text>\n",
        frame.x(x), frame.y(y), anchor, PICTURE_FONT, colour, text.c_str());
}

}  // namespace

void write_sequential_lines_picture(TextOutput& out, const SequentialRequest& request,
                                    const SequentialResult& result, PictureLayout layout) {
    const exact::SequentialPlan& plan = request.plan;
    const double n0 = static_cast<double>(plan.truncation);
    std::int64_t path_top = 0;
    if (result.path) path_top = result.path->outcome.count;
    const double top = std::max(plan.s * n0 + plan.h2, static_cast<double>(path_top)) + 0.5;
    FrameAxis x = round_axis(n0);
    FrameAxis y = round_axis(top);
    SvgFrame frame(out, x, y, layout, result.path ? 6 : 5);
    frame.open(plan_heading(request) + ": the lines", "Items inspected n", "Nonconforming items found");
    // The lines, the acceptance one from where it crosses 0.
    const double accept_start = plan.h1 / plan.s;
    if (accept_start < n0) frame.curve({{accept_start, 0.0}, {n0, plan.s * n0 - plan.h1}}, ACCEPT_STYLE);
    frame.curve({{0.0, plan.h2}, {n0, plan.s * n0 + plan.h2}}, REJECT_STYLE);
    // The whole numbers that decide: steps of the acceptance and rejection numbers.
    std::vector<std::pair<double, double>> accept_steps, reject_steps;
    for (const NumberRun& run : result.runs) {
        const double from = static_cast<double>(run.from) - 0.5, to = static_cast<double>(run.to) + 0.5;
        if (run.accept != exact::NO_NUMBER) {
            accept_steps.emplace_back(from, static_cast<double>(run.accept));
            accept_steps.emplace_back(to, static_cast<double>(run.accept));
        }
        if (run.reject != exact::NO_NUMBER && run.to < plan.truncation) {
            reject_steps.emplace_back(from, static_cast<double>(run.reject));
            reject_steps.emplace_back(to, static_cast<double>(run.reject));
        }
    }
    if (!accept_steps.empty()) frame.curve(accept_steps, ACCEPT_NUMBERS);
    if (!reject_steps.empty()) frame.curve(reject_steps, REJECT_NUMBERS);
    // The truncation: a line at n0 and the midpoint that decides there.
    frame.out().print(
        "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#555555\" stroke-width=\"1.2\" "
        "stroke-dasharray=\"6,4\"/>\n",
        frame.x(n0), frame.y(0.0), frame.x(n0), frame.y(y.max));
    frame.mark(Mark::square, n0, exact::truncation_midpoint(plan), "#555555");
    // Where each decision lies: above the rejection line, below the acceptance line, between them.
    text_at(frame, n0 * 0.06, std::min(plan.s * n0 * 0.06 + plan.h2 + 0.2 * y.max, 0.95 * y.max), "start",
            REJECT_STYLE.colour, "reject");
    text_at(frame, n0 * 0.9, std::max(0.03 * y.max, plan.s * n0 * 0.9 - plan.h1 - 0.25 * y.max), "end",
            ACCEPT_STYLE.colour, "accept");
    text_at(frame, n0 * 0.5, plan.s * n0 * 0.5 + 0.5 * (plan.h2 - plan.h1), "middle", "#555555", "continue");

    std::vector<LegendEntry> entries{
        {ACCEPT_STYLE, "acceptance line", "count = " + value_label(plan.s) + " n - " + value_label(plan.h1)},
        {REJECT_STYLE, "rejection line", "count = " + value_label(plan.s) + " n + " + value_label(plan.h2)},
        {ACCEPT_NUMBERS, "acceptance numbers", "accept at or below the step"},
        {REJECT_NUMBERS, "rejection numbers", "reject at or above the step"},
        {CurveStyle{"#555555", "6,4"}, "truncation n0 = " + std::to_string(plan.truncation),
         "accept below the midpoint (square)"}};
    if (result.path) {
        // The count after each item, as a staircase from (0, 0).
        std::vector<std::pair<double, double>> steps{{0.0, 0.0}};
        std::int64_t count = 0, n = 0;
        for (const bool bad : result.path->items) {
            if (n >= result.path->outcome.items) break;
            ++n;
            if (bad) {
                steps.emplace_back(static_cast<double>(n), static_cast<double>(count));
                ++count;
            }
            steps.emplace_back(static_cast<double>(n), static_cast<double>(count));
        }
        frame.curve(steps, PATH_STYLE);
        frame.mark(Mark::circle, static_cast<double>(result.path->outcome.items),
                   static_cast<double>(result.path->outcome.count), PATH_STYLE.colour);
        entries.push_back({PATH_STYLE, "sample path", path_sentence(result.path->outcome)});
    }
    frame.legend(entries);
    frame.close();
}

namespace {

struct Curves {
    std::vector<std::pair<double, double>> exact_values, wald_values;
};

Curves curves_of(const SequentialRequest& request, const SequentialResult& result, bool asn) {
    Curves c;
    for (int i = 0; i <= SEQUENTIAL_SEGMENTS; ++i) {
        const double percent = result.axis.max * i / SEQUENTIAL_SEGMENTS;
        const SequentialValues v = sequential_values(request, percent);
        c.exact_values.emplace_back(percent, asn ? v.asn : v.pa);
        c.wald_values.emplace_back(percent, asn ? v.wald_asn : v.wald_pa);
    }
    return c;
}

std::string truncation_name(const SequentialRequest& request) {
    return "exact, truncated at n0 = " + std::to_string(request.plan.truncation);
}

}  // namespace

void write_sequential_oc_picture(TextOutput& out, const SequentialRequest& request,
                                 const SequentialResult& result, PictureLayout layout) {
    const Curves c = curves_of(request, result, false);
    SvgFrame frame(out, quality_frame_axis(result.axis), percent_probability_axis(), layout, 2, true);
    frame.open(plan_heading(request) + ": OC", quality_axis_title(exact::Model{}),
               "Probability of acceptance (%)");
    frame.level_line(1.0 - request.risks.alpha, "#888888",
                     value_label(100.0 * (1.0 - request.risks.alpha)) + " %");
    frame.level_line(0.5, "#888888", "50 %");
    frame.level_line(request.risks.beta, "#888888", value_label(100.0 * request.risks.beta) + " %");
    frame.curve(c.exact_values, style_of(0));
    frame.curve(c.wald_values, style_of(1));
    const PercentLevels& l = result.levels;
    const struct {
        double percent;
        Mark mark;
    } marks[] = {{l.aql, Mark::circle}, {l.iql, Mark::square}, {l.uql, Mark::triangle}};
    for (const auto& m : marks) {
        const double pa = sequential_values(request, m.percent).pa;
        frame.drop_line(m.percent, pa, style_of(0).colour);
        frame.mark(m.mark, m.percent, pa, style_of(0).colour);
        frame.mark(m.mark, m.percent, 0.0, style_of(0).colour);
    }
    frame.legend({{style_of(0), truncation_name(request),
                   "AQL " + percent_text(l.aql) + " %, IQL " + percent_text(l.iql) + " %, UQL " +
                       percent_text(l.uql) + " %"},
                  {style_of(1), "Wald's approximation", "untruncated, excess over the lines neglected"}},
                 {{Mark::circle, "AQL"}, {Mark::square, "IQL"}, {Mark::triangle, "UQL"}});
    frame.close();
}

void write_sequential_asn_picture(TextOutput& out, const SequentialRequest& request,
                                  const SequentialResult& result, PictureLayout layout) {
    const Curves c = curves_of(request, result, true);
    double top = 0.0;
    for (const auto& [x, v] : c.exact_values)
        top = std::max(top, v);
    for (const auto& [x, v] : c.wald_values)
        top = std::max(top, v);
    SvgFrame frame(out, quality_frame_axis(result.axis), round_axis(top), layout, 2);
    frame.open(plan_heading(request) + ": ASN", quality_axis_title(exact::Model{}), "ASN (items per lot)");
    frame.curve(c.exact_values, style_of(0));
    frame.curve(c.wald_values, style_of(1));
    frame.legend(
        {{style_of(0), truncation_name(request), ""}, {style_of(1), "Wald's approximation", "untruncated"}});
    frame.close();
}

}  // namespace varnoke::plan
