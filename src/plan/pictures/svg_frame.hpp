// The frame every picture of the companion is drawn in: an SVG page with a
// plot area, its grid at the ticks of both axes, the axes' numbers and
// titles, the heading, curves in the plans' styles, open marks, and a legend
// to the right of the plot that names each plan.
//
// Both axes run from 0 to their last tick. Coordinates are SVG user units
// (pixels at 96 dpi), printed to 0.01.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plan/output/text_output.hpp"
#include "plan/pictures/palette.hpp"

namespace varnoke::plan {

struct FrameAxis {
    double max = 1.0;   // the last tick, a whole number of steps
    double step = 0.1;  // between ticks
    int ticks = 10;     // max / step
    // The number written at a tick (value_label by default).
    std::function<std::string(double)> label;
};

// A number without trailing zeros, to 10^-6: 2.5, 10, 0.25.
std::string value_label(double value);

// An axis of round steps (1, 2, 2.5 or 5 times a power of ten) from 0 past
// `top`, with about five ticks.
FrameAxis round_axis(double top);

enum class Mark { circle, square, triangle };

struct LegendEntry {
    CurveStyle style;
    std::string name;    // in bold
    std::string detail;  // a smaller line under it; may be empty
};

class SvgFrame {
public:
    SvgFrame(TextOutput& out, FrameAxis x, FrameAxis y);

    double x(double value) const;
    double y(double value) const;
    double plot_left() const;
    double plot_right() const;
    double plot_bottom() const;

    // The page, the grid, the border, the ticks and their numbers, the axes'
    // titles and the heading.
    void open(const std::string& heading, const std::string& x_title, const std::string& y_title);
    // A curve through (x, y) value pairs.
    void curve(const std::vector<std::pair<double, double>>& points, const CurveStyle& style);
    // A dashed line across the plot at height `value`, in `colour`, with an
    // optional label in the right margin.
    void level_line(double value, const char* colour, const std::string& margin_label);
    // A dotted line from (x, y) down to the x axis.
    void drop_line(double x_value, double y_value, const char* colour);
    void mark(Mark mark, double x_value, double y_value, const char* colour);
    // The legend box, with a key to the marks when `key` is not empty.
    void legend(const std::vector<LegendEntry>& entries,
                const std::vector<std::pair<Mark, std::string>>& key = {});
    void close();

    TextOutput& out() { return out_; }

private:
    void draw_mark_at(Mark mark, double cx, double cy, const char* colour);
    TextOutput& out_;
    FrameAxis x_;
    FrameAxis y_;
};

}  // namespace varnoke::plan
