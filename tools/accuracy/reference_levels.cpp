#include "reference_levels.hpp"

#include <boost/version.hpp>
#include <cfloat>
#include <optional>
#include <string>

#include "oracle_levels.hpp"
#include "printed_value.hpp"
#include "program_levels.hpp"

namespace varnoke::accuracy {

std::vector<fixed_effort::PlanAtYield> reference_plans() {
    return {
        {{1, 0}, 0.95},  {{2, 1}, 0.95},     {{10, 9}, 0.95},    {{100, 0}, 0.95},    {{50, 1}, 0.95},
        {{50, 2}, 0.95}, {{9, 4}, 0.95},     {{80, 7}, 0.95},    {{132, 3}, 0.95},    {{125, 3}, 0.95},
        {{20, 5}, 0.90}, {{300, 150}, 0.75}, {{87324, 1}, 0.99}, {{100000, 1}, 0.99}, {{100000, 99998}, 0.99},
    };
}

bool write_reference_levels(std::FILE* out) {
    std::fprintf(
        out,
        "# generator: varnoke_accuracy --reference-levels; exact levels: Boost.Math %d.%d ibeta_inv in "
        "long double (%d-bit significand), 17 significant digits; printed: the program's levels as "
        "\"%%7.3lf\" prints them\n",
        BOOST_VERSION / 100000, BOOST_VERSION / 100 % 1000, LDBL_MANT_DIG);
    std::fprintf(out,
                 "n\tac\tyield\texact_aql\texact_iql\texact_uql\tprinted_aql\tprinted_iql\tprinted_uql\n");
    bool complete = true;
    for (const fixed_effort::PlanAtYield& p : reference_plans()) {
        std::fprintf(out, "%ld\t%ld\t%.2f", static_cast<long>(p.plan.n), static_cast<long>(p.plan.ac),
                     p.yield_fraction);
        for (const Level level : LEVELS) {
            const std::optional<OracleLevel> exact =
                oracle_level(level, p.plan.n, p.plan.ac, p.yield_fraction);
            if (!exact) complete = false;
            std::fprintf(out, "\t%.17Lg", exact ? exact->percent : 0.0L);
        }
        for (const Level level : LEVELS) {
            const ProgramLevel program = program_level(level, p.plan.n, p.plan.ac, p.yield_fraction);
            // Without the leading blanks of the field width.
            const std::string text = printed(program.percent);
            std::fprintf(out, "\t%s", text.c_str() + text.find_first_not_of(' '));
        }
        std::fputc('\n', out);
    }
    return complete && std::ferror(out) == 0;
}

}  // namespace varnoke::accuracy
