#include <algorithm>
#include <cerrno>
#include <cstring>

#include "plan/commands.hpp"
#include "plan/curve_report.hpp"
#include "plan/oc_svg.hpp"
#include "plan/oc_table.hpp"
#include "plan/percent_axis.hpp"

namespace varnoke::plan {

namespace {

constexpr int ROWS_PER_TICK = 4;  // table rows between two ticks of the percent axis

}  // namespace

int run_curve(const CurveOptions& options, std::FILE* out, std::FILE* err) {
    NumericsMessages messages(err);
    std::vector<QualityLevels> levels;
    double largest_uql = 0.0;
    for (const Plan& plan : options.plans) {
        levels.push_back(quality_levels(plan, options.yield_fraction, options.yield_fraction, messages));
        largest_uql = std::max(largest_uql, levels.back().uql);
    }
    const PercentAxis axis = percent_axis(largest_uql);
    const std::vector<OcRow> rows = oc_rows(options.plans, levels, axis, ROWS_PER_TICK);

    if (options.csv) {
        print_oc_csv(out, options.plans, rows);
    } else {
        print_level_table(out, options.plans, levels, options.yield_fraction, options.yield_fraction);
        std::fputc('\n', out);
        print_oc_table(out, options.plans, rows);
    }

    if (!options.svg_file.empty()) {
        std::FILE* svg = std::fopen(options.svg_file.c_str(), "w");
        if (svg == nullptr) {
            std::fprintf(err, "varnoke-plan: cannot write %s: %s\n", options.svg_file.c_str(),
                         std::strerror(errno));
            return RUN_FAILURE;
        }
        write_oc_svg(svg, options.plans, levels, options.yield_fraction, axis);
        if (std::fclose(svg) != 0) {
            std::fprintf(err, "varnoke-plan: cannot write %s: %s\n", options.svg_file.c_str(),
                         std::strerror(errno));
            return RUN_FAILURE;
        }
    }
    return std::fflush(out) == 0 ? 0 : RUN_FAILURE;
}

}  // namespace varnoke::plan
