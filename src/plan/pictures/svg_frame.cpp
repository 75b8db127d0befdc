#include "plan/pictures/svg_frame.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace varnoke::plan {

namespace {

constexpr double TICK_LENGTH = 6.0;
constexpr double MARK_SIZE = 5.5;
constexpr int ROUND_AXIS_TICKS = 5;
// Narrow pictures number every other tick when they have more than this.
constexpr int NARROW_LABELLED_TICKS = 6;

// The page, its plot area, the legend and the type sizes of a layout. The
// wide legend stands right of the plot, beyond the margin labels of the level
// lines, so that it never covers a curve or a mark; the narrow one under the
// axis title.
FrameGeometry geometry_of(PictureLayout layout, std::size_t legend_entries, bool legend_key) {
    FrameGeometry g;
    if (layout == PictureLayout::wide) return g;
    g.width = 420.0;
    g.plot_left = 62.0;
    g.plot_right = 372.0;
    g.plot_top = 48.0;
    g.plot_bottom = 328.0;
    g.heading_size = 17;
    g.tick_size = 14;
    g.title_size = 15;
    g.legend_size = 14;
    g.detail_size = 12;
    g.margin_size = 12;
    g.tick_label_gap = 22.0;
    g.x_title_gap = 48.0;
    g.y_title_gap = 46.0;
    g.heading_gap = 22.0;
    g.legend_left = 8.0;
    g.legend_top = 392.0;
    g.legend_width = g.width - 16.0;
    g.legend_row = 42.0;
    g.legend_key_row = 28.0;
    g.legend_key_step = 120.0;
    const double key_row = legend_key ? g.legend_key_row : 8.0;
    g.height = g.legend_top + key_row + g.legend_row * static_cast<double>(legend_entries) + 8.0 + 8.0;
    return g;
}

std::string label_of(const FrameAxis& axis, double value) {
    return axis.label ? axis.label(value) : value_label(value);
}

// The characters of UTF-8 text (its bytes less the continuation bytes).
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// A narrow page's heading that its width cannot hold (bold type of `size`
// takes about 0.58 of its size a character) in two lines, split at the blank
// nearest its middle that keeps a quantity whole: not before a number, a
// percent sign or an equals sign, not after one, not inside a list of
// "n=50, ac=1"; a blank after a colon counts as six characters nearer. One
// line when it fits, or when no blank will do.
std::vector<std::string> heading_lines(const std::string& heading, int size, double width) {
    if (static_cast<double>(characters(heading)) * 0.58 * size <= width) return {heading};
    const auto keeps_whole = [&](std::size_t at) {
        if (at == 0 || at + 1 >= heading.size()) return false;
        const char before = heading[at - 1], after = heading[at + 1];
        if (after == '%' || after == '=' || before == '=' || (after >= '0' && after <= '9')) return false;
        if (before == ',') {
            const std::size_t next = heading.find(' ', at + 1);
            const std::string token =
                heading.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
            if (token.find('=') != std::string::npos) return false;
        }
        return true;
    };
    const double middle = static_cast<double>(heading.size()) / 2.0;
    std::size_t best = std::string::npos;
    double best_score = 0.0;
    for (std::size_t at = 0; at < heading.size(); ++at) {
        if (heading[at] != ' ' || !keeps_whole(at)) continue;
        const double score =
            std::fabs(static_cast<double>(at) - middle) - (heading[at - 1] == ':' ? 6.0 : 0.0);
        if (best == std::string::npos || score < best_score) {
            best = at;
            best_score = score;
        }
    }
    if (best == std::string::npos) return {heading};
    return {heading.substr(0, best), heading.substr(best + 1)};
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

SvgFrame::SvgFrame(TextOutput& out, FrameAxis x, FrameAxis y, PictureLayout layout,
                   std::size_t legend_entries, bool legend_key)
    : out_(out),
      x_(std::move(x)),
      y_(std::move(y)),
      g_(geometry_of(layout, legend_entries, legend_key)),
      narrow_(layout == PictureLayout::narrow) {}

double SvgFrame::x(double value) const {
    return g_.plot_left + value / x_.max * (g_.plot_right - g_.plot_left);
}
double SvgFrame::y(double value) const {
    return g_.plot_bottom - value / y_.max * (g_.plot_bottom - g_.plot_top);
}
double SvgFrame::plot_left() const {
    return g_.plot_left;
}
double SvgFrame::plot_right() const {
    return g_.plot_right;
}
double SvgFrame::plot_bottom() const {
    return g_.plot_bottom;
}

void SvgFrame::open(const std::string& heading, const std::string& x_title, const std::string& y_title) {
    // A heading of two lines moves the whole page down by a line.
    const std::vector<std::string> lines = narrow_ ? heading_lines(heading, g_.heading_size, g_.width - 16.0)
                                                   : std::vector<std::string>{heading};
    const double second_line = lines.size() > 1 ? g_.heading_size + 4.0 : 0.0;
    g_.plot_top += second_line;
    g_.plot_bottom += second_line;
    g_.legend_top += second_line;
    g_.height += second_line;
    out_.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out_.print(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 "
        "%.0f %.0f\">\n",
        g_.width, g_.height, g_.width, g_.height);
    out_.print("<title>%s</title>\n", heading.c_str());
    out_.print("<rect width=\"%.0f\" height=\"%.0f\" fill=\"white\"/>\n", g_.width, g_.height);

    out_.put("<g stroke=\"#d9d9d9\" stroke-width=\"1\">\n");
    for (int i = 1; i <= x_.ticks; ++i) {
        const double at = x(i * x_.step);
        out_.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", at, g_.plot_top, at,
                   g_.plot_bottom);
    }
    for (int i = 1; i <= y_.ticks; ++i) {
        const double at = y(i * y_.step);
        out_.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", g_.plot_left, at,
                   g_.plot_right, at);
    }
    out_.put("</g>\n");
    out_.print(
        "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"none\" stroke=\"black\" "
        "stroke-width=\"1.5\"/>\n",
        g_.plot_left, g_.plot_top, g_.plot_right - g_.plot_left, g_.plot_bottom - g_.plot_top);

    out_.print("<g font-family=\"%s\" font-size=\"%d\" fill=\"black\">\n", PICTURE_FONT, g_.tick_size);
    const int labelled_every = narrow_ && x_.ticks > NARROW_LABELLED_TICKS ? 2 : 1;
    for (int i = 0; i <= x_.ticks; ++i) {
        const double at = x(i * x_.step);
        out_.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"black\"/>\n", at,
                   g_.plot_bottom, at, g_.plot_bottom + TICK_LENGTH);
        if (i % labelled_every != 0) continue;
        out_.print("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\">%s</text>\n", at,
                   g_.plot_bottom + g_.tick_label_gap, label_of(x_, i * x_.step).c_str());
    }
    for (int i = 0; i <= y_.ticks; ++i) {
        const double at = y(i * y_.step);
        out_.print("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"black\"/>\n",
                   g_.plot_left - TICK_LENGTH, at, g_.plot_left, at);
        out_.print("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"end\">%s</text>\n", g_.plot_left - 10, at + 5,
                   label_of(y_, i * y_.step).c_str());
    }
    out_.print("<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"%d\">%s</text>\n",
               (g_.plot_left + g_.plot_right) / 2, g_.plot_bottom + g_.x_title_gap, g_.title_size,
               x_title.c_str());
    out_.print(
        "<text transform=\"translate(%.2f,%.2f) rotate(-90)\" text-anchor=\"middle\" "
        "font-size=\"%d\">%s</text>\n",
        g_.plot_left - g_.y_title_gap, (g_.plot_top + g_.plot_bottom) / 2, g_.title_size, y_title.c_str());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        out_.print(
            "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"middle\" font-size=\"%d\" "
            "font-weight=\"bold\">%s</text>\n",
            narrow_ ? g_.width / 2 : (g_.plot_left + g_.plot_right) / 2,
            g_.plot_top - g_.heading_gap - second_line + static_cast<double>(k) * second_line,
            g_.heading_size, lines[k].c_str());
    }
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
        g_.plot_left, at, g_.plot_right, at, colour);
    if (!margin_label.empty()) {
        out_.print(
            "<text x=\"%.2f\" y=\"%.2f\" font-family=\"%s\" font-size=\"%d\" fill=\"#555555\">%s</text>\n",
            g_.plot_right + 6, at + 4, PICTURE_FONT, g_.margin_size, margin_label.c_str());
    }
}

void SvgFrame::drop_line(double x_value, double y_value, const char* colour) {
    const double at = x(x_value);
    out_.print(
        "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" stroke-width=\"1.2\" "
        "stroke-dasharray=\"2,3\"/>\n",
        at, y(y_value), at, g_.plot_bottom, colour);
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
        case Mark::diamond:
            out_.print("<path d=\"M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z\"", cx, cy - s * 1.3,
                       cx + s * 1.3, cy, cx, cy + s * 1.3, cx - s * 1.3, cy);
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
    const double key_row = key.empty() ? 8.0 : g_.legend_key_row;
    const double height = key_row + g_.legend_row * static_cast<double>(entries.size()) + 8.0;
    const double left = g_.legend_left;
    const double top = g_.legend_top;
    out_.print(
        "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"white\" stroke=\"#888888\"/>\n",
        left, top, g_.legend_width, height);
    out_.print("<g font-family=\"%s\" font-size=\"%d\" fill=\"black\">\n", PICTURE_FONT, g_.legend_size);
    for (std::size_t k = 0; k < key.size(); ++k) {
        const double kx = left + 20.0 + static_cast<double>(k) * g_.legend_key_step;
        const double ky = top + 20.0;
        draw_mark_at(key[k].first, kx, ky - 5.0, "black");
        out_.print("<text x=\"%.2f\" y=\"%.2f\">%s</text>\n", kx + 12.0, ky, key[k].second.c_str());
    }
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const LegendEntry& e = entries[j];
        const double line_y = top + key_row + g_.legend_row * static_cast<double>(j) + 14.0;
        out_.print(
            "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" stroke-width=\"2.5\" "
            "stroke-dasharray=\"%s\"/>\n",
            left + 10.0, line_y, left + 56.0, line_y, e.style.colour, e.style.dashes);
        out_.print("<text x=\"%.2f\" y=\"%.2f\" font-weight=\"bold\">%s</text>\n", left + 66.0, line_y + 5.0,
                   e.name.c_str());
        if (!e.detail.empty())
            out_.print("<text x=\"%.2f\" y=\"%.2f\" font-size=\"%d\">%s</text>\n", left + 10.0,
                       line_y + g_.legend_row - 22.0, g_.detail_size, e.detail.c_str());
    }
    out_.put("</g>\n");
}

void SvgFrame::text(double x_value, double y_value, double dx, double dy, const std::string& words,
                    const char* anchor) {
    out_.print(
        "<text x=\"%.2f\" y=\"%.2f\" font-family=\"%s\" font-size=\"%d\" text-anchor=\"%s\" "
        "fill=\"#333333\">%s</text>\n",
        x(x_value) + dx, y(y_value) + dy, PICTURE_FONT, g_.margin_size, anchor, words.c_str());
}

void SvgFrame::close() {
    out_.put("</svg>\n");
}

}  // namespace varnoke::plan
