// What `bayes plan|infer|lot|assess` are asked, as typed and as checked: the
// prior on the process's fraction nonconforming, the AQL and the RQL that cut
// the qualities into three regions, and each subcommand's own numbers.
//
// The prior (--prior, or the kind its options imply):
//   impartial  (the default) the beta whose median is the RQL and whose mode
//              is --mode M percent (the AQL by default; 0 allowed);
//   uniform    Beta(1, 1);
//   history    --history D/M: D nonconforming in M units inspected before, on
//              the base prior --a A --b B (1 and 1 by default);
//   beta       --a A --b B.
// --history alone implies history, --a/--b alone beta, --mode alone impartial.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numerics/exact/bayes/beta_prior.hpp"
#include "plan/requests/percent_advice.hpp"
#include "plan/requests/plan_notation.hpp"
#include "plan/requests/request_error.hpp"

namespace varnoke::plan {

// The largest sample (and largest n of a plan search) and the largest lot:
// the exact sums run over every count of a lot and, for a plan seen through
// the prior, over every outcome of its sample.
constexpr std::int64_t MAX_BAYES_SAMPLE = 10'000'000;
constexpr std::int64_t MAX_BAYES_LOT = 100'000'000;
// The largest a or b: far beyond any history that counts units.
constexpr double MAX_BETA_PARAMETER = 1e12;

constexpr double BAYES_DEFAULT_FACTOR = 30.0;
constexpr std::int64_t BAYES_DEFAULT_MAX_N = 1000;
constexpr std::int64_t BAYES_DEFAULT_MAX_C = 10;
constexpr std::int64_t MAX_BAYES_MAX_C = 1000;  // the longest plan table
constexpr double BAYES_DEFAULT_LEVEL = 0.95;

struct BayesPriorInput {
    std::optional<std::string> aql;      // percent, required
    std::optional<std::string> rql;      // percent, required
    std::optional<std::string> prior;    // uniform | impartial | history | beta
    std::optional<std::string> history;  // D/M
    std::optional<std::string> a;
    std::optional<std::string> b;
    std::optional<std::string> mode;  // percent
};

enum class PriorKind { uniform, impartial, history, beta };

struct BayesPrior {
    PriorKind kind = PriorKind::impartial;
    exact::BetaShape shape;
    double aql_percent = 0.0;
    double rql_percent = 0.0;
    double mode_percent = 0.0;  // impartial: the mode asked
    // history: D in M units, on the base prior
    std::int64_t history_nonconforming = 0;
    std::int64_t history_units = 0;
    exact::BetaShape base;
};

const char* prior_kind_name(PriorKind kind);  // "impartial", ...

struct BayesPlanInput {
    BayesPriorInput prior;
    std::optional<std::string> bf;     // the Bayes factor to reach, positive
    std::optional<std::string> max_n;  // the largest sample searched
    std::optional<std::string> max_c;  // the largest acceptance number listed
};

struct BayesPlanRequest {
    BayesPrior prior;
    double bayes_factor = BAYES_DEFAULT_FACTOR;
    std::int64_t max_n = BAYES_DEFAULT_MAX_N;
    std::int64_t max_c = BAYES_DEFAULT_MAX_C;
    std::optional<PercentAdvice> advice;  // qualities that read like fractions
};

struct BayesSampleInput {
    std::optional<std::string> n;  // required
    std::optional<std::string> d;  // required
};

struct BayesInferInput {
    BayesPriorInput prior;
    BayesSampleInput sample;
    std::optional<std::string> level;  // of the intervals, (0, 1)
};

struct BayesInferRequest {
    BayesPrior prior;
    std::int64_t n = 0;
    std::int64_t d = 0;
    double level = BAYES_DEFAULT_LEVEL;
    std::optional<PercentAdvice> advice;  // qualities that read like fractions
};

struct BayesLotInput {
    BayesPriorInput prior;
    BayesSampleInput sample;
    std::optional<std::string> lot;  // N, required, at least n
};

struct BayesLotRequest {
    BayesPrior prior;
    std::int64_t n = 0;
    std::int64_t d = 0;
    std::int64_t lot = 0;
    std::optional<PercentAdvice> advice;  // qualities that read like fractions
};

struct BayesAssessInput {
    std::vector<std::string> plan;  // one single plan, N/AC or N AC
    BayesPriorInput prior;
};

struct BayesAssessRequest {
    BayesPrior prior;
    NamedPlan plan;                       // a single stage
    std::optional<PercentAdvice> advice;  // qualities that read like fractions
};

Checked<BayesPlanRequest> check_bayes_plan(const BayesPlanInput& input);
Checked<BayesInferRequest> check_bayes_infer(const BayesInferInput& input);
Checked<BayesLotRequest> check_bayes_lot(const BayesLotInput& input);
Checked<BayesAssessRequest> check_bayes_assess(const BayesAssessInput& input);

}  // namespace varnoke::plan
