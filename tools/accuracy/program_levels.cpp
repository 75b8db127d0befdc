#include "program_levels.hpp"

#include "numerics/fixed_effort/quality_levels.hpp"

namespace varnoke::accuracy {

ProgramLevel program_level(Level level, std::int32_t n, std::int32_t ac, double yield_fraction) {
    fixed_effort::NumericsResult result;
    switch (level) {
        case Level::AQL:
            result = fixed_effort::AQL(n, ac, yield_fraction);
            break;
        case Level::IQL:
            result = fixed_effort::IQL(n, ac);
            break;
        case Level::UQL:
            result = fixed_effort::UQL(n, ac, yield_fraction);
            break;
    }
    return {result.value, result.status.iteration_limit_hits, result.status.bad_x_arguments};
}

}  // namespace varnoke::accuracy
