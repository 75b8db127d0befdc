#include "plan/output/variables_curve_text.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "plan/output/percent_text.hpp"
#include "plan/output/variables_setting_text.hpp"

namespace varnoke::plan {

namespace {

constexpr int PROBABILITY_WIDTH = 8;  // "%.6f" of a probability
constexpr int COLUMN_GAP = 3;
constexpr int AOQ_WIDTH = 11;
constexpr int ATI_WIDTH = 14;

int column_width(const VariablesCurveColumn& column) {
    return std::max(static_cast<int>(column.label.size()), PROBABILITY_WIDTH) + COLUMN_GAP;
}

std::string quoted(const std::string& field) {
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void write_level_table(const VariablesCurveRequest& request, const VariablesCurveResult& result,
                       TextOutput& out) {
    out.put(variables_setting_text(request.setting));
    out.print("Quality levels in percent nonconforming at yield/rejection fraction %5.3f, exact:\n",
              request.yield_fraction);
    const bool two = request.setting.two_limits;
    std::vector<std::array<std::string, 6>> rows;
    rows.push_back({"plan", "M %", "AQL", "IQL", "UQL", two ? "MSD/(U-L)" : ""});
    for (const VariablesCurveColumn& column : variables_curve_columns(request)) {
        const VariablesCurveLevels& l = column_levels(result, column);
        const std::string m = column.attribute ? "-" : m_text(request.plans[column.index]);
        char msd[32] = "";
        if (l.msd_over_range) std::snprintf(msd, sizeof msd, "%.6f", *l.msd_over_range);
        rows.push_back({column.label, m, percent_text(l.levels.aql), percent_text(l.levels.iql),
                        percent_text(l.levels.uql), msd});
    }
    std::array<std::size_t, 6> widths{};
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k)
            widths[k] = std::max(widths[k], row[k].size());
    }
    const std::size_t cells = two ? 6 : 5;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t k = 0; k < cells; ++k) {
            std::string cell = row[k];
            if (k + 1 < cells) cell.resize(widths[k], ' ');
            line += (k == 0 ? "" : "   ") + cell;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out.print("%s\n", line.c_str());
    }
    if (two) {
        out.put("(MSD: the largest ");
        out.put(request.setting.sigma == exact::Sigma::known ? "sigma" : "s");
        out.put(" with which a lot can be accepted, as a multiple of U - L.)\n");
    }
}

struct PercentColumn {
    int decimals = 0;
    int width = 7;  // "percent"
};

PercentColumn percent_column(const VariablesCurveRequest& request, const VariablesCurveResult& result) {
    PercentColumn column;
    for_each_variables_row(request, result, [&column](const VariablesCurveRow& row) {
        column.decimals = std::max(column.decimals, percent_decimals(row.percent));
    });
    for_each_variables_row(request, result, [&column](const VariablesCurveRow& row) {
        column.width =
            std::max(column.width, static_cast<int>(percent_text(row.percent, column.decimals).size()));
    });
    return column;
}

void write_oc_table(const VariablesCurveRequest& request, const VariablesCurveResult& result,
                    TextOutput& out) {
    const PercentColumn column = percent_column(request, result);
    const std::vector<VariablesCurveColumn> columns = variables_curve_columns(request);
    out.put("Probability of acceptance:\n");
    out.print("%*s", column.width, "percent");
    for (const VariablesCurveColumn& c : columns) {
        out.print("%*s", column_width(c), c.label.c_str());
        if (request.lot_size) out.print("%*s%*s", AOQ_WIDTH, "AOQ %", ATI_WIDTH, "ATI");
    }
    out.put('\n');
    for_each_variables_row(request, result, [&](const VariablesCurveRow& row) {
        if (out.failed()) return;
        out.print("%*s", column.width, percent_text(row.percent, column.decimals).c_str());
        for (const VariablesCurveColumn& c : columns) {
            const VariablesColumnPoint p = column_point(request, c, row.percent);
            out.print("%*.6f", column_width(c), p.pa);
            if (p.rectifying)
                out.print("%*.6f%*.3f", AOQ_WIDTH, p.rectifying->aoq_percent, ATI_WIDTH, p.rectifying->ati);
        }
        if (!row.level.empty()) out.print("   %s", row.level.c_str());
        out.put('\n');
    });
}

void write_aoql_lines(const VariablesCurveRequest& request, const VariablesCurveResult& result,
                      TextOutput& out) {
    out.print("\nRectifying inspection of lots of N = %lld units (rejected lots inspected 100 %%):\n",
              static_cast<long long>(*request.lot_size));
    for (const VariablesCurveColumn& c : variables_curve_columns(request)) {
        const PlanAoql& l = *column_levels(result, c).aoql;
        out.print("AOQL of %s: %s %% at %s %%\n", c.label.c_str(), percent_text(l.percent).c_str(),
                  percent_text(l.at_percent).c_str());
    }
}

}  // namespace

void write_variables_curve_text(const VariablesCurveRequest& request, const VariablesCurveResult& result,
                                TextOutput& out) {
    write_level_table(request, result, out);
    if (request.lot_size) write_aoql_lines(request, result, out);
    out.put('\n');
    write_oc_table(request, result, out);
}

void write_variables_curve_csv(const VariablesCurveRequest& request, const VariablesCurveResult& result,
                               TextOutput& out) {
    const std::vector<VariablesCurveColumn> columns = variables_curve_columns(request);
    out.put("percent_nonconforming");
    for (const VariablesCurveColumn& c : columns) {
        out.print(",%s", quoted(c.label).c_str());
        if (request.lot_size)
            out.print(",%s,%s", quoted("AOQ percent of " + c.label).c_str(),
                      quoted("ATI of " + c.label).c_str());
    }
    out.put(",level\n");
    for_each_variables_row(request, result, [&](const VariablesCurveRow& row) {
        if (out.failed()) return;
        out.print("%.12g", row.percent);
        for (const VariablesCurveColumn& c : columns) {
            const VariablesColumnPoint p = column_point(request, c, row.percent);
            out.print(",%.12g", p.pa);
            if (p.rectifying) out.print(",%.12g,%.12g", p.rectifying->aoq_percent, p.rectifying->ati);
        }
        out.print(",%s\n", row.level.empty() ? "" : quoted(row.level).c_str());
    });
}

}  // namespace varnoke::plan
