// Passes the numerics' messages about a level on to standard error, one line
// per message, each saying which level of which plan it concerns.
#pragma once

#include <cstdio>
#include <string>

#include "numerics/status.hpp"

namespace varnoke::plan {

class NumericsMessages {
public:
    explicit NumericsMessages(std::FILE* err) : err_(err) {}

    // Writes "varnoke-plan: <context>: <message>" and a line end for every
    // message that `status` stands for.
    void pass_on(const NumericsStatus& status, const std::string& context);

private:
    std::FILE* err_;
};

}  // namespace varnoke::plan
