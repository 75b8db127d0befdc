// The program's own levels, as it prints them, with the number of messages
// that the numerics report while computing them.
#pragma once

#include <cstdint>

#include "level.hpp"
#include "numerics/fixed_effort/status.hpp"

namespace varnoke::accuracy {

struct ProgramLevel {
    double percent;
    int iteration_limit_messages;  // how often the continued fraction gave up
    int bad_x_messages;
};

// The level of the plan (n, ac) at yield_fraction (unused for the IQL),
// through the program's AQL, IQL and UQL.
ProgramLevel program_level(Level level, std::int32_t n, std::int32_t ac, double yield_fraction);

}  // namespace varnoke::accuracy
