#include "plan/commands.hpp"
#include "plan/curve_report.hpp"
#include "plan/plan_design.hpp"

namespace varnoke::plan {

int run_design(const DesignOptions& options, std::FILE* out, std::FILE* err) {
    DesignRequest request;
    request.p1 = options.aql_percent / 100.0;
    request.p2 = options.uql_percent / 100.0;
    request.alpha = options.alpha;
    request.beta = options.beta;
    request.max_n = MAX_SAMPLE_SIZE;

    const std::optional<Design> design = design_plan(request);
    if (!design) {
        std::fprintf(err,
                     "varnoke-plan: no plan with n <= %ld meets both risk points; move --aql and --uql "
                     "further apart or allow larger risks\n",
                     static_cast<long>(request.max_n));
        return RUN_FAILURE;
    }

    const Plan plan = design->plan;
    std::fprintf(out, "Smallest plan: %s (reject number rj = %ld)\n", plan_name(plan).c_str(),
                 static_cast<long>(plan.ac) + 1);
    std::fprintf(out, "Probability of acceptance at %7.3lf%% nonconforming: %.6f (at least %.6g)\n",
                 options.aql_percent, design->acceptance_at_p1, 1.0 - options.alpha);
    std::fprintf(out, "Probability of acceptance at %7.3lf%% nonconforming: %.6f (at most %.6g)\n",
                 options.uql_percent, design->acceptance_at_p2, options.beta);
    std::fputc('\n', out);

    NumericsMessages messages(err);
    const QualityLevels levels = quality_levels(plan, 1.0 - options.alpha, 1.0 - options.beta, messages);
    print_level_table(out, {plan}, {levels}, 1.0 - options.alpha, 1.0 - options.beta);
    return std::fflush(out) == 0 ? 0 : RUN_FAILURE;
}

}  // namespace varnoke::plan
