// The producer's and the consumer's risk points of assess and design: at
// P1 percent the plan must accept with probability at least 1 - alpha, at P2
// with probability at most beta. --yield Y sets both risks to 1 - Y and
// excludes --alpha and --beta; each risk defaults to 0.05.
//
// The consumer's point goes by three names of one meaning, as textbooks call
// it: --uql (the unacceptable quality level), --rql (the rejectable quality
// level) and --ltpd (the lot tolerance percent defective); one of them is
// given.
#pragma once

#include <optional>
#include <string>

namespace varnoke::plan {

struct RiskInput {
    std::optional<std::string> aql;  // P1, percent, required
    std::optional<std::string> uql;  // P2, percent, required under one of its three names
    std::optional<std::string> rql;
    std::optional<std::string> ltpd;
    std::optional<std::string> yield;
    std::optional<std::string> alpha;
    std::optional<std::string> beta;
};

// An option as typed: its name without dashes and its value.
struct TypedOption {
    std::string name;
    std::string value;
};

// The consumer's point under the name it was given, nothing when none was;
// refuses two of its names at once.
std::optional<TypedOption> consumer_point(const RiskInput& input);

struct RiskPoints {
    double aql_percent = 0.0;
    double uql_percent = 0.0;
    double alpha = 0.05;
    double beta = 0.05;
    // The one yield fraction, when both risks come from it (--yield, or
    // neither risk given: 0.95); kept as typed rather than as 1 - (1 - Y).
    std::optional<double> yield;

    double acceptance_yield() const { return yield ? *yield : 1.0 - alpha; }  // Pa at the AQL
    double rejection_yield() const { return yield ? *yield : 1.0 - beta; }    // 1 - Pa at the UQL
};

// Refuses (naming the parameter) a missing point, a percent outside
// (0, 100), P1 not below P2, a risk outside (0, 0.5), a yield outside
// (0.5, 1), and --yield with --alpha or --beta.
RiskPoints read_risk_points(const RiskInput& input);

// What varnoke itself can print for these risks: one yield fraction within
// 0.75 ... 0.99.
std::optional<double> varnoke_yield(const RiskPoints& risks);

}  // namespace varnoke::plan
