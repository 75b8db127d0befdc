#include "plan/pictures/svg_frame.hpp"

#include <cmath>
#include <cstdio>

namespace varnoke::plan {

namespace {

// The page and its plot area.
constexpr double WIDTH = 1240.0;
constexpr double HEIGHT = 600.0;
constexpr double PLOT_LEFT = 90.0;
constexpr double PLOT_RIGHT = 835.0;
constexpr double PLOT_TOP = 60.0;
constexpr double PLOT_BOTTOM = 520.0;
constexpr double TICK_LENGTH = 6.0;
constexpr double MARK_SIZE = 5.5;
// The legend stands right of the plot, beyond the margin labels of the
// level lines, so that it never covers a curve or a mark.
constexpr double LEGEND_LEFT = PLOT_RIGHT + 60.0;
constexpr double LEGEND_WIDTH = WIDTH - LEGEND_LEFT - 15.0;
constexpr double LEGEND_ROW = 46.0;  // one plan's entry
constexpr double LEGEND_KEY_ROW = 30.0;
constexpr int ROUND_AXIS_TICKS = 5;

std::string label_of(const FrameAxis& axis, double value) {
    return axis.label ? axis.label(value) : value_label(value);
}

}  // namespace

std::string value_label(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(value * 1e6) / 1e6);
    return text;
}

FrameAxis round_axis(double top) {
    double step = 1.0;
    if (top > 0.0) {
        const double raw = top / ROUND_AXIS_TICKS;
        const double power = std::pow(10.0, std::floor(std::log10(raw)));
        step = 10.0 * power;
        for (const double m : {1.0, 2.0, 2.5, 5.0}) {
            if (m * power >= raw) {
                step = m * power;
                break;
            }
        }
    }
    FrameAxis axis;
    axis.step = step;
    axis.ticks = std::max(1, static_cast<int>(std::ceil(top / step - 1e-9)));
    axis.max = axis.ticks * step;
    return axis;
}

SvgFrame::SvgFrame(TextOutput& out, FrameAxis x, FrameAxis y)
    : out_(out), x_(std::move(x)), y_(std::move(y)) {}

double SvgFrame::x(double value) const {
    return PLOT_LEFT + value / x_.max * (PLOT_RIGHT - PLOT_LEFT);
}
double SvgFrame::y(double value) const {
    return PLOT_BOTTOM - value / y_.max * (PLOT_BOTTOM - PLOT_TOP);
}
double SvgFrame::plot_left() const {
    return PLOT_LEFT;
}
double SvgFrame::plot_right() const {
    return PLOT_RIGHT;
}
double SvgFrame::plot_bottom() const {
    return PLOT_BOTTOM;
}

void SvgFrame::open(const std::string& heading, const std::string& x_title, const std::string& y_title) {
    out_.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out_.print(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 "
        "%.0f %.0f\">\n",
        WIDTH, HEIGHT, WIDTH, HEIGHT);
    out_.print("<title>%s</title>\n", heading.c_str());
    out_.print("<rect width=\"%.0f\" height=\"%.0f\" fill=\"white\"/>\n", WIDTH, HEIGHT);

    out_.put("<g stroke=\"#d9d9d9\" stroke-width=\"1\">\n");
    for (int i = 1; i <= x_.ticks; ++i) {
        const double at = x(i * x_.step);
        out_.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", at, PLOT_TOP, at,
                   PLOT_BOTTOM);
    }
    for (int i = 1; i <= y_.ticks; ++i) {
        const double at = y(i * y_.step);
        out_.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", PLOT_LEFT, at, PLOT_RIGHT,
                   at);
    }
    out_.put("</g>\n");
    out_.print(
        "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"none\" stroke=\"black\" "
        "stroke-width=\"1.5\"/>\n",
        PLOT_LEFT, PLOT_TOP, PLOT_RIGHT - PLOT_LEFT, PLOT_BOTTOM - PLOT_TOP);

    out_.print("<g font-family=\"%s\" font-size=\"15\" fill=\"black\">\n", PICTURE_FONT);
    for (int i = 0; i <= x_.ticks; ++i) {
        const double at = x(i * x_.step);
        out_.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"black\"/>\n", at,
                   PLOT_BOTTOM, at, PLOT_BOTTOM + TICK_LENGTH);
        out_.print("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\">%s</text>\n", at, PLOT_BOTTOM + 24,
                   label_of(x_, i * x_.step).c_str());
    }
    for (int i = 0; i <= y_.ticks; ++i) {
        const double at = y(i * y_.step);
        out_.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"black\"/>\n",
                   PLOT_LEFT - TICK_LENGTH, at, PLOT_LEFT, at);
        out_.print("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"end\">%s</text>\n", PLOT_LEFT - 10, at + 5,
                   label_of(y_, i * y_.step).c_str());
    }
    out_.print("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"17\">%s</text>\n",
               (PLOT_LEFT + PLOT_RIGHT) / 2, PLOT_BOTTOM + 54, x_title.c_str());
    out_.print(
        "<text transform=\"translate(%.2f,%.2f) rotate(-90)\" text-anchor=\"middle\" "
        "font-size=\"17\">%s</text>\n",
        PLOT_LEFT - 62, (PLOT_TOP + PLOT_BOTTOM) / 2, y_title.c_str());
    out_.print(
        "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"20\" "
        "font-weight=\"bold\">%s</text>\n",
        (PLOT_LEFT + PLOT_RIGHT) / 2, PLOT_TOP - 24, heading.c_str());
    out_.put("</g>\n");
}

void SvgFrame::curve(const std::vector<std::pair<double, double>>& points, const CurveStyle& style) {
    out_.print(
        "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" stroke-dasharray=\"%s\" "
        "stroke-linejoin=\"round\" points=\"",
        style.colour, style.dashes);
    bool first = true;
    for (const auto& [px, py] : points) {
        out_.print("%s%.2f,%.2f", first ? "" : " ", x(px), y(py));
        first = false;
    }
    out_.put("\"/>\n");
}

void SvgFrame::level_line(double value, const char* colour, const std::string& margin_label) {
    const double at = y(value);
    out_.print(
        "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" stroke-width=\"1.2\" "
        "stroke-dasharray=\"6,4\"/>\n",
        PLOT_LEFT, at, PLOT_RIGHT, at, colour);
    if (!margin_label.empty()) {
        out_.print(
            "<text x=\"%.2f\" y=\"%.2f\" font-family=\"%s\" font-size=\"13\" fill=\"#555555\">%s</text>\n",
            PLOT_RIGHT + 6, at + 4, PICTURE_FONT, margin_label.c_str());
    }
}

void SvgFrame::drop_line(double x_value, double y_value, const char* colour) {
    const double at = x(x_value);
    out_.print(
        "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" stroke-width=\"1.2\" "
        "stroke-dasharray=\"2,3\"/>\n",
        at, y(y_value), at, PLOT_BOTTOM, colour);
}

void SvgFrame::mark(Mark mark, double x_value, double y_value, const char* colour) {
    draw_mark_at(mark, x(x_value), y(y_value), colour);
}

void SvgFrame::draw_mark_at(Mark mark, double cx, double cy, const char* colour) {
    const double s = MARK_SIZE;
    switch (mark) {
        case Mark::circle:
            out_.print("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\"", cx, cy, s);
            break;
        case Mark::square:
            out_.print("<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\"", cx - s * 0.85,
                       cy - s * 0.85, s * 1.7, s * 1.7);
            break;
        case Mark::triangle:
            out_.print("<path d=\"M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z\"", cx, cy - s * 1.1, cx + s,
                       cy + s * 0.75, cx - s, cy + s * 0.75);
            break;
    }
    out_.print(" fill=\"white\" stroke=\"%s\" stroke-width=\"2\"/>\n", colour);
}

void SvgFrame::legend(const std::vector<LegendEntry>& entries,
                      const std::vector<std::pair<Mark, std::string>>& key) {
    const double key_row = key.empty() ? 8.0 : LEGEND_KEY_ROW;
    const double height = key_row + LEGEND_ROW * static_cast<double>(entries.size()) + 8.0;
    const double left = LEGEND_LEFT;
    const double top = PLOT_TOP;
    out_.print(
        "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"white\" stroke=\"#888888\"/>\n",
        left, top, LEGEND_WIDTH, height);
    out_.print("<g font-family=\"%s\" font-size=\"14\" fill=\"black\">\n", PICTURE_FONT);
    for (std::size_t k = 0; k < key.size(); ++k) {
        const double kx = left + 20.0 + static_cast<double>(k) * 90.0;
        const double ky = top + 20.0;
        draw_mark_at(key[k].first, kx, ky - 5.0, "black");
        out_.print("<text x=\"%.2f\" y=\"%.2f\">%s</text>\n", kx + 12.0, ky, key[k].second.c_str());
    }
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const LegendEntry& e = entries[j];
        const double line_y = top + key_row + LEGEND_ROW * static_cast<double>(j) + 14.0;
        out_.print(
            "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" stroke-width=\"2.5\" "
            "stroke-dasharray=\"%s\"/>\n",
            left + 10.0, line_y, left + 56.0, line_y, e.style.colour, e.style.dashes);
        out_.print("<text x=\"%.2f\" y=\"%.2f\" font-weight=\"bold\">%s</text>\n", left + 66.0, line_y + 5.0,
                   e.name.c_str());
        if (!e.detail.empty())
            out_.print("<text x=\"%.2f\" y=\"%.2f\" font-size=\"12\">%s</text>\n", left + 10.0, line_y + 24.0,
                       e.detail.c_str());
    }
    out_.put("</g>\n");
}

void SvgFrame::close() {
    out_.put("</svg>\n");
}

}  // namespace varnoke::plan
