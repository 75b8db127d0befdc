#include "plan/curve_report.hpp"

#include <algorithm>
#include <string>

namespace varnoke::plan {

namespace {

constexpr int PERCENT_WIDTH = 8;      // "%8.3f" for the percent column
constexpr int PROBABILITY_WIDTH = 8;  // "%.6f" of a probability
constexpr int COLUMN_GAP = 3;

int column_width(Plan plan) {
    return std::max(static_cast<int>(plan_name(plan).size()), PROBABILITY_WIDTH) + COLUMN_GAP;
}

// A CSV field in double quotes, with inner quotes doubled.
std::string quoted(const std::string& field) {
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

void print_level_table(std::FILE* out, const std::vector<Plan>& plans,
                       const std::vector<QualityLevels>& levels, double acceptance_yield,
                       double rejection_yield) {
    int name_width = 4;
    for (const Plan& plan : plans)
        name_width = std::max(name_width, static_cast<int>(plan_name(plan).size()));

    if (acceptance_yield == rejection_yield) {
        std::fprintf(out, "Quality levels in percent nonconforming at yield/rejection fraction %5.3lf:\n",
                     acceptance_yield);
    } else {
        std::fprintf(out,
                     "Quality levels in percent nonconforming at yield fraction %5.3lf (AQL) and rejection "
                     "fraction %5.3lf (UQL):\n",
                     acceptance_yield, rejection_yield);
    }
    std::fprintf(out, "%-*s  %7s  %7s  %7s\n", name_width, "plan", "AQL", "IQL", "UQL");
    for (std::size_t j = 0; j < plans.size(); ++j) {
        std::fprintf(out, "%-*s  %7.3lf  %7.3lf  %7.3lf\n", name_width, plan_name(plans[j]).c_str(),
                     levels[j].aql, levels[j].iql, levels[j].uql);
    }
}

void print_oc_table(std::FILE* out, const std::vector<Plan>& plans, const std::vector<OcRow>& rows) {
    std::fprintf(out, "Probability of acceptance P(X <= ac):\n");
    std::fprintf(out, "%*s", PERCENT_WIDTH, "percent");
    for (const Plan& plan : plans)
        std::fprintf(out, "%*s", column_width(plan), plan_name(plan).c_str());
    std::fputc('\n', out);
    for (const OcRow& row : rows) {
        std::fprintf(out, "%*.3f", PERCENT_WIDTH, row.percent);
        for (std::size_t j = 0; j < plans.size(); ++j) {
            std::fprintf(out, "%*.6f", column_width(plans[j]), row.acceptance[j]);
        }
        if (!row.level.empty()) std::fprintf(out, "   %s", row.level.c_str());
        std::fputc('\n', out);
    }
}

void print_oc_csv(std::FILE* out, const std::vector<Plan>& plans, const std::vector<OcRow>& rows) {
    std::fputs("percent_nonconforming", out);
    for (const Plan& plan : plans)
        std::fprintf(out, ",%s", quoted(plan_name(plan)).c_str());
    std::fputs(",level\n", out);
    for (const OcRow& row : rows) {
        std::fprintf(out, "%.12g", row.percent);
        for (const double p : row.acceptance)
            std::fprintf(out, ",%.12g", p);
        std::fprintf(out, ",%s\n", row.level.empty() ? "" : quoted(row.level).c_str());
    }
}

}  // namespace varnoke::plan
