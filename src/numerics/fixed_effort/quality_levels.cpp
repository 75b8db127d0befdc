#include "numerics/fixed_effort/quality_levels.hpp"

namespace varnoke::fixed_effort {

namespace {

NumericsResult program_inverse(double p, double a, double b) {
    return BETINV(p, a, b);
}

}  // namespace

NumericsResult AQL(std::int32_t n, std::int32_t ac, double yield_fraction) {
    return AQL(program_inverse, n, ac, yield_fraction);
}

NumericsResult IQL(std::int32_t n, std::int32_t ac) {
    return IQL(program_inverse, n, ac);
}

NumericsResult UQL(std::int32_t n, std::int32_t ac, double yield_fraction) {
    return UQL(program_inverse, n, ac, yield_fraction);
}

}  // namespace varnoke::fixed_effort
