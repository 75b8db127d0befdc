// The companion's whole command line run in process on memory streams: its
// exit status and what it wrote to standard output and standard error.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/cli/command_line.hpp"
#include "support/memory_streams.hpp"

namespace varnoke::testing {

struct CompanionOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// `args` without the program's name.
inline CompanionOutcome run_companion(std::vector<std::string> args) {
    args.insert(args.begin(), "varnoke-plan");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    OutputText out;
    OutputText err;
    plan::TextOutput text(out.stream());
    CompanionOutcome r;
    r.status = plan::run_command_line(static_cast<int>(argv.size()), argv.data(), text, err.stream());
    EXPECT_TRUE(text.finish());
    r.out = out.text();
    r.err = err.text();
    return r;
}

}  // namespace varnoke::testing
