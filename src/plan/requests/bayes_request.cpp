#include "plan/requests/bayes_request.hpp"

#include <cmath>
#include <tuple>
#include <utility>

#include "plan/requests/model.hpp"
#include "plan/requests/value_text.hpp"

namespace varnoke::plan {

namespace {

std::string count_text(std::int64_t count) {
    return std::to_string(count);
}

double quality_point(const std::optional<std::string>& text, const char* parameter) {
    if (!text) refuse(parameter, "", std::string("the point --") + parameter + " P is required");
    return read_percent(*text, parameter);
}

double beta_parameter(const std::string& text, const char* parameter) {
    const double value = read_real(text, parameter);
    if (!(value > 0.0)) refuse(parameter, text, std::string(parameter) + " must be positive");
    if (value > MAX_BETA_PARAMETER) refuse(parameter, text, std::string(parameter) + " is above 1e12");
    return value;
}

PriorKind read_kind(const BayesPriorInput& input) {
    if (!input.prior) {
        if (input.history) return PriorKind::history;
        if (input.a || input.b) return PriorKind::beta;
        return PriorKind::impartial;
    }
    for (const PriorKind kind :
         {PriorKind::uniform, PriorKind::impartial, PriorKind::history, PriorKind::beta}) {
        if (*input.prior == prior_kind_name(kind)) return kind;
    }
    require_value(*input.prior, "prior");
    refuse("prior", *input.prior, "the prior is uniform, impartial, history or beta");
}

// Refuses an option the prior's kind does not take.
void refuse_unless(bool allowed, const std::optional<std::string>& value, const char* parameter,
                   PriorKind kind) {
    if (value && !allowed)
        refuse(parameter, *value,
               std::string("--prior ") + prior_kind_name(kind) + " takes no --" + parameter,
               {"", std::string("the ") + prior_kind_name(kind) + " prior takes no " + parameter});
}

// "D/M": D nonconforming in M units inspected before.
std::pair<std::int64_t, std::int64_t> read_history(const std::string& text) {
    require_value(text, "history");
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        refuse("history", text, "the history is D/M: D nonconforming in M units inspected");
    const std::int64_t d = read_count(text.substr(0, slash), "history", "nonconforming count");
    const std::int64_t m = read_count(text.substr(slash + 1), "history", "count of units");
    if (d > m)
        refuse("history", text,
               "the history has more nonconforming units (" + count_text(d) + ") than units (" +
                   count_text(m) + ")");
    return {d, m};
}

BayesPrior read_prior(const BayesPriorInput& input) {
    BayesPrior prior;
    prior.aql_percent = quality_point(input.aql, "aql");
    prior.rql_percent = quality_point(input.rql, "rql");
    if (!(prior.aql_percent < prior.rql_percent))
        refuse("aql", *input.aql, "the AQL must be below the RQL (--rql " + *input.rql + ")",
               {"", "the AQL must be below the RQL (" + *input.rql + " %)"});
    prior.kind = read_kind(input);
    const PriorKind kind = prior.kind;
    refuse_unless(kind == PriorKind::history, input.history, "history", kind);
    refuse_unless(kind == PriorKind::history || kind == PriorKind::beta, input.a, "a", kind);
    refuse_unless(kind == PriorKind::history || kind == PriorKind::beta, input.b, "b", kind);
    refuse_unless(kind == PriorKind::impartial, input.mode, "mode", kind);
    switch (kind) {
        case PriorKind::uniform:
            prior.shape = exact::BetaShape{1.0, 1.0};
            break;
        case PriorKind::beta:
            if (!input.a)
                refuse("a", "", "--prior beta needs --a A and --b B", {"", "the beta prior needs a and b"});
            if (!input.b)
                refuse("b", "", "--prior beta needs --a A and --b B", {"", "the beta prior needs a and b"});
            prior.shape = exact::BetaShape{beta_parameter(*input.a, "a"), beta_parameter(*input.b, "b")};
            break;
        case PriorKind::history: {
            if (!input.history)
                refuse("history", "", "--prior history needs --history D/M",
                       {"", "give the history: D nonconforming in M units, D/M"});
            const auto [d, m] = read_history(*input.history);
            prior.history_nonconforming = d;
            prior.history_units = m;
            prior.base = exact::BetaShape{input.a ? beta_parameter(*input.a, "a") : 1.0,
                                          input.b ? beta_parameter(*input.b, "b") : 1.0};
            prior.shape = exact::history_prior(prior.base, d, m);
            if (prior.shape.a > MAX_BETA_PARAMETER || prior.shape.b > MAX_BETA_PARAMETER)
                refuse("history", *input.history, "the prior's a or b would pass 1e12");
            break;
        }
        case PriorKind::impartial: {
            prior.mode_percent = prior.aql_percent;
            if (input.mode) {
                prior.mode_percent = read_real(*input.mode, "mode");
                if (!(prior.mode_percent >= 0.0 && prior.mode_percent < 100.0))
                    refuse("mode", *input.mode, "the mode must be at least 0 and below 100 percent");
            }
            const double median = prior.rql_percent / 100.0, mode = prior.mode_percent / 100.0;
            if (!exact::impartial_prior_exists(median, mode)) {
                const char* parameter = input.mode ? "mode" : "rql";
                const std::string why = "no beta distribution has its median at the RQL " + *input.rql +
                                        " % and its mode at " + (input.mode ? *input.mode : *input.aql) +
                                        " %: the median of a beta with its mode at m lies strictly between m "
                                        "and 50 %; move the mode or the RQL, or take another prior ";
                refuse(parameter, input.mode ? *input.mode : *input.rql, why + "(--prior uniform)",
                       {"", why + "(uniform)"});
            }
            prior.shape = exact::impartial_prior(median, mode).shape;
            break;
        }
    }
    return prior;
}

std::int64_t read_sample_count(const std::optional<std::string>& text, const char* parameter,
                               const char* what, std::int64_t low) {
    if (!text)
        refuse(parameter, "", std::string("the ") + what + " --" + parameter + " is required",
               {"", std::string("give the ") + what + " " + parameter});
    const std::int64_t value = read_count(*text, parameter, what);
    if (value < low)
        refuse(parameter, *text, std::string("the ") + what + " must be at least " + count_text(low));
    if (value > MAX_BAYES_SAMPLE)
        refuse(parameter, *text,
               std::string("the ") + what + " must be at most " + count_text(MAX_BAYES_SAMPLE));
    return value;
}

std::pair<std::int64_t, std::int64_t> read_sample(const BayesSampleInput& input) {
    const std::int64_t n = read_sample_count(input.n, "n", "sample size", 0);
    if (!input.d)
        refuse("d", "", "the nonconforming count --d is required",
               {"", "give the nonconforming units found d"});
    const std::int64_t d = read_count(*input.d, "d", "nonconforming count");
    if (d > n)
        refuse("d", *input.d,
               "the sample holds " + count_text(d) + " nonconforming units in " + count_text(n) +
                   ": d must be at most n");
    return {n, d};
}

void add_option(std::vector<TypedOption>& options, const char* name,
                const std::optional<std::string>& value) {
    if (value) options.push_back({name, *value});
}

// The advice when every quality (--aql, --rql, --mode) reads like a fraction.
std::optional<PercentAdvice> advice_of(
    const char* subcommand, const std::vector<std::string>& plan, const BayesPriorInput& prior,
    std::initializer_list<std::pair<const char*, std::optional<std::string>>> own) {
    std::vector<TypedOption> options;
    for (const auto& [name, value] :
         {std::pair<const char*, const std::optional<std::string>&>{"aql", prior.aql},
          {"rql", prior.rql},
          {"prior", prior.prior},
          {"history", prior.history},
          {"a", prior.a},
          {"b", prior.b},
          {"mode", prior.mode}})
        add_option(options, name, value);
    for (const auto& [name, value] : own)
        add_option(options, name, value);
    return percent_advice(std::string("varnoke-plan bayes ") + subcommand, plan, options,
                          {"aql", "rql", "mode"});
}

}  // namespace

const char* prior_kind_name(PriorKind kind) {
    switch (kind) {
        case PriorKind::uniform:
            return "uniform";
        case PriorKind::impartial:
            return "impartial";
        case PriorKind::history:
            return "history";
        case PriorKind::beta:
            return "beta";
    }
    return "";
}

Checked<BayesPlanRequest> check_bayes_plan(const BayesPlanInput& input) {
    return checked([&] {
        BayesPlanRequest request;
        request.prior = read_prior(input.prior);
        if (input.bf) {
            request.bayes_factor = read_real(*input.bf, "bf");
            if (!(request.bayes_factor > 0.0)) refuse("bf", *input.bf, "the Bayes factor must be positive");
        }
        if (input.max_n) request.max_n = read_sample_count(input.max_n, "max-n", "largest sample size", 1);
        if (input.max_c) {
            request.max_c = read_count(*input.max_c, "max-c", "largest acceptance number");
            if (request.max_c > MAX_BAYES_MAX_C)
                refuse("max-c", *input.max_c,
                       "the table lists at most " + count_text(MAX_BAYES_MAX_C + 1) + " plans");
        }
        return request;
    });
}

Checked<BayesInferRequest> check_bayes_infer(const BayesInferInput& input) {
    return checked([&] {
        BayesInferRequest request;
        request.prior = read_prior(input.prior);
        std::tie(request.n, request.d) = read_sample(input.sample);
        if (input.level) {
            request.level = read_real(*input.level, "level");
            if (!(request.level > 0.0 && request.level < 1.0))
                refuse("level", *input.level, "the level is outside (0, 1)");
        }
        request.advice = advice_of("infer", {}, input.prior,
                                   {{"n", input.sample.n}, {"d", input.sample.d}, {"level", input.level}});
        return request;
    });
}

Checked<BayesLotRequest> check_bayes_lot(const BayesLotInput& input) {
    return checked([&] {
        BayesLotRequest request;
        request.prior = read_prior(input.prior);
        std::tie(request.n, request.d) = read_sample(input.sample);
        if (!input.lot) refuse("lot", "", "the lot size --lot N is required", {"", "give the lot size N"});
        request.lot = read_lot_size(*input.lot, "lot");
        if (request.lot > MAX_BAYES_LOT)
            refuse("lot", *input.lot, "the lot size must be at most " + count_text(MAX_BAYES_LOT));
        if (request.lot < request.n)
            refuse("lot", *input.lot,
                   "the lot (" + count_text(request.lot) + ") is smaller than the sample (" +
                       count_text(request.n) + ")");
        request.advice = advice_of("lot", {}, input.prior,
                                   {{"n", input.sample.n}, {"d", input.sample.d}, {"lot", input.lot}});
        return request;
    });
}

Checked<BayesAssessRequest> check_bayes_assess(const BayesAssessInput& input) {
    return checked([&] {
        BayesAssessRequest request;
        request.plan = read_one_plan(input.plan);
        if (request.plan.plan.stages.size() != 1)
            refuse("plan", request.plan.label, "the Bayesian reading takes a single plan: N/AC");
        if (request.plan.plan.stages.front().n > MAX_BAYES_SAMPLE)
            refuse("plan", request.plan.label,
                   "the sample size must be at most " + count_text(MAX_BAYES_SAMPLE));
        request.prior = read_prior(input.prior);
        request.advice = advice_of("assess", input.plan, input.prior, {});
        return request;
    });
}

}  // namespace varnoke::plan
