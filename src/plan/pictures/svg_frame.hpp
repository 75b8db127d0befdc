// The frame every picture of the companion is drawn in: an SVG page with a
// plot area, its grid at the ticks of both axes, the axes' numbers and
// titles, the heading, curves in the plans' styles, open marks, and a legend
// to the right of the plot that names each plan.
//
// Both axes run from 0 to their last tick. Coordinates are SVG user units
// (pixels at 96 dpi), printed to 0.01.
#pragma once

#include <cstddef>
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

enum class Mark { circle, square, triangle, diamond };

// Wide: the command line's pictures, 1240 x 600 with the legend right of the
// plot. Narrow: 420 wide for a phone's screen, the legend under the plot,
// every other tick numbered when there are many, a heading too long for the
// width in two lines.
enum class PictureLayout { wide, narrow };

// Where the parts of a page stand, in user units, and the sizes of its type.
struct FrameGeometry {
    double width = 1240.0;
    double height = 600.0;
    double plot_left = 90.0;
    double plot_right = 835.0;
    double plot_top = 60.0;
    double plot_bottom = 520.0;
    int heading_size = 20;
    int tick_size = 15;
    int title_size = 17;
    int legend_size = 14;
    int detail_size = 12;
    int margin_size = 13;
    double tick_label_gap = 24.0;  // below the plot, to the numbers' base line
    double x_title_gap = 54.0;
    double y_title_gap = 62.0;  // left of the plot
    double heading_gap = 24.0;  // above the plot
    double legend_left = 895.0;
    double legend_top = 60.0;
    double legend_width = 330.0;
    double legend_row = 46.0;  // one plan's entry
    double legend_key_row = 30.0;
    double legend_key_step = 90.0;
};

struct LegendEntry {
    CurveStyle style;
    std::string name;    // in bold
    std::string detail;  // a smaller line under it; may be empty
};

class SvgFrame {
public:
    // A narrow page is as tall as its legend needs: `legend_entries` plans,
    // with a key to the marks when `legend_key`.
    SvgFrame(TextOutput& out, FrameAxis x, FrameAxis y, PictureLayout layout = PictureLayout::wide,
             std::size_t legend_entries = 0, bool legend_key = false);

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
    // A small label at (x, y) moved by (dx, dy) units; `anchor` is "start", "middle" or "end".
    void text(double x_value, double y_value, double dx, double dy, const std::string& words,
              const char* anchor = "start");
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
    FrameGeometry g_;
    bool narrow_ = false;
};

}  // namespace varnoke::plan
