// The program's own levels, as it prints them, with the messages that the
// numerics write while computing them caught in a memory stream.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "level.hpp"

namespace varnoke::accuracy {

// The message texts that the incomplete beta function can write.
inline constexpr const char* ITERATION_LIMIT_MESSAGE = "a or b too big, or ITMAX too small in BETACF.";
inline constexpr const char* BAD_X_MESSAGE = "Bad x in routine BETAI";

struct ProgramLevel {
    double percent;
    int iteration_limit_messages;  // how often the continued fraction gave up
    int bad_x_messages;
};

class ProgramLevels {
public:
    ProgramLevels();
    ~ProgramLevels();
    ProgramLevels(const ProgramLevels&) = delete;
    ProgramLevels& operator=(const ProgramLevels&) = delete;

    // The level of the plan (n, ac) at yield_fraction (unused for the IQL),
    // through the program's AQL, IQL and UQL.
    ProgramLevel compute(Level level, std::int32_t n, std::int32_t ac, double yield_fraction);

private:
    // What the numerics wrote since the previous call.
    std::string new_messages();

    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::size_t read_ = 0;
    std::FILE* stream_;
};

}  // namespace varnoke::accuracy
