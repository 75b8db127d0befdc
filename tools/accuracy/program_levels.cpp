#include "program_levels.hpp"

#include "numerics/quality_levels.hpp"

namespace varnoke::accuracy {

ProgramLevel program_level(Level level, std::int32_t n, std::int32_t ac, double yield_fraction) {
    NumericsResult result;
    switch (level) {
        case Level::AQL:
            result = AQL(n, ac, yield_fraction);
            break;
        case Level::IQL:
            result = IQL(n, ac);
            break;
        case Level::UQL:
            result = UQL(n, ac, yield_fraction);
            break;
    }
    return {result.value, result.status.iteration_limit_hits, result.status.bad_x_arguments};
}

}  // namespace varnoke::accuracy
