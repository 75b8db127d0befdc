#include "plan/output/bayes_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "plan/output/bayes_json.hpp"
#include "plan/output/percent_text.hpp"

namespace varnoke::plan {

namespace {

constexpr long double LN10 = 2.302585092994045684017991454684364208L;

// mantissa e exponent of e^log_value, for values beyond a double's range.
std::string scientific_from_log(long double log_value, int decimals) {
    const long double log10_value = log_value / LN10;
    long double exponent = std::floor(log10_value);
    long double mantissa = std::pow(10.0L, log10_value - exponent);
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, mantissa);
    if (text[0] == '1' && text[1] == '0') {  // rounded up to 10
        exponent += 1.0L;
        mantissa /= 10.0L;
        std::snprintf(text, sizeof text, "%.*Lf", decimals, mantissa);
    }
    char result[96];
    std::snprintf(result, sizeof result, "%se%+.0Lf", text, exponent);
    return result;
}

std::string region_label(const char* region, const BayesPrior& prior) {
    const std::string aql = percent_text(prior.aql_percent) + " %";
    const std::string rql = percent_text(prior.rql_percent) + " %";
    if (std::string(region) == "below") return "P(p < AQL " + aql + ")";
    if (std::string(region) == "between") return "P(" + aql + " <= p < " + rql + ")";
    return "P(p >= RQL " + rql + ")";
}

std::string optional_percent(const std::optional<double>& percent, const char* none) {
    return percent ? percent_text(*percent) + " %" : std::string(none);
}

std::string interval_text(const exact::BetaInterval& i) {
    return percent_text(i.lower) + " % to " + percent_text(i.upper) + " %";
}

std::string mode_absence(const exact::BetaShape& s) {
    return s.a == 1.0 && s.b == 1.0 ? "none (uniform)" : "none (U-shaped)";
}

void write_prior_lines(const BayesPrior& prior, TextOutput& out) {
    out.print("Prior on the process's fraction nonconforming p: %s\n", prior_text(prior).c_str());
    switch (prior.kind) {
        case PriorKind::impartial:
            out.print(
                "  its median is the RQL %s %% (even odds for p < RQL and p >= RQL before the sample)\n",
                percent_text(prior.rql_percent).c_str());
            out.print("  and its mode is %s %%.\n", percent_text(prior.mode_percent).c_str());
            break;
        case PriorKind::history:
            out.print("  from %lld nonconforming in %lld units inspected before, on Beta(%g, %g).\n",
                      static_cast<long long>(prior.history_nonconforming),
                      static_cast<long long>(prior.history_units), prior.base.a, prior.base.b);
            break;
        case PriorKind::uniform:
            out.put("  every fraction from 0 to 100 % equally likely before the sample.\n");
            break;
        case PriorKind::beta:
            break;
    }
}

// One Bayes factor line: "p < RQL against p >= RQL    188.832  (ln 5.240858)".
void write_factor_line(const char* what, double log_bf, TextOutput& out) {
    out.print("  %-28s %14s  (ln %s)\n", what, factor_text(log_bf).c_str(),
              std::isfinite(log_bf) ? (std::to_string(log_bf)).c_str() : "undefined");
}

void write_factors(const exact::BayesFactors& f, TextOutput& out) {
    write_factor_line("p < RQL against p >= RQL:", f.below_rql, out);
    write_factor_line("p < AQL against p >= RQL:", f.below_aql_vs_above_rql, out);
    write_factor_line("p < AQL against between:", f.below_aql_vs_between, out);
    write_factor_line("between against p >= RQL:", f.between_vs_above_rql, out);
}

void write_factor_explanation(TextOutput& out) {
    out.put(
        "A Bayes factor says how many times the sample multiplied the odds of one region against the\n"
        "other: posterior odds = Bayes factor x prior odds. It is not a probability (a factor of 30\n"
        "is not \"30 %\" nor \"30 to 1 that p < RQL\" unless the prior odds were even).\n");
}

// The table of regions, summaries and intervals of several betas side by side.
void write_beta_table(const BayesPrior& prior,
                      const std::vector<std::pair<std::string, const BetaView*>>& columns, double level,
                      TextOutput& out) {
    std::size_t label_width = 0;
    char level_digits[32];
    std::snprintf(level_digits, sizeof level_digits, "%g", 100.0 * level);
    const std::string level_text = std::string(level_digits) + " %";
    const std::vector<std::string> labels = {region_label("below", prior),
                                             region_label("between", prior),
                                             region_label("above", prior),
                                             "mean",
                                             "median",
                                             "mode",
                                             level_text + " central interval",
                                             level_text + " highest density"};
    for (const std::string& l : labels)
        label_width = std::max(label_width, l.size());
    std::vector<std::vector<std::string>> cells;
    std::vector<std::size_t> widths;
    for (const auto& [name, view] : columns) {
        const BetaView& v = *view;
        cells.push_back({probability_text(v.regions.log_below_aql), probability_text(v.regions.log_between),
                         probability_text(v.regions.log_above_rql), percent_text(v.mean_percent) + " %",
                         percent_text(v.median_percent) + " %", optional_percent(v.mode_percent, "none"),
                         interval_text(v.central),
                         v.highest ? interval_text(*v.highest) : mode_absence(v.shape)});
        std::size_t w = name.size();
        for (const std::string& c : cells.back())
            w = std::max(w, c.size());
        widths.push_back(w);
    }
    out.print("%-*s", static_cast<int>(label_width), "");
    for (std::size_t j = 0; j < columns.size(); ++j)
        out.print("   %*s", static_cast<int>(widths[j]), columns[j].first.c_str());
    out.put('\n');
    for (std::size_t i = 0; i < labels.size(); ++i) {
        out.print("%-*s", static_cast<int>(label_width), labels[i].c_str());
        for (std::size_t j = 0; j < columns.size(); ++j)
            out.print("   %*s", static_cast<int>(widths[j]), cells[j][i].c_str());
        out.put('\n');
    }
}

std::string csv_number(double value) {
    if (!std::isfinite(value)) return "";
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

}  // namespace

std::string probability_text(long double log_probability) {
    if (std::isnan(log_probability)) return "undefined";
    if (log_probability == -INFINITY) return "0";
    const long double p = std::exp(log_probability);
    char text[40];
    if (p >= 1e-6L) {
        std::snprintf(text, sizeof text, "%.6Lf", p);
        return text;
    }
    return scientific_from_log(log_probability, 3);
}

std::string factor_text(double log_factor) {
    if (std::isnan(log_factor)) return "undefined";
    if (std::fabs(log_factor) < 13.8) {  // 1e-6 ... 1e6
        char text[40];
        std::snprintf(text, sizeof text, "%.6g", std::exp(log_factor));
        return text;
    }
    return scientific_from_log(log_factor, 4);
}

std::string prior_text(const BayesPrior& prior) {
    char text[160];
    std::snprintf(text, sizeof text, "%s, Beta(a = %.10g, b = %.10g)", prior_kind_name(prior.kind),
                  prior.shape.a, prior.shape.b);
    return text;
}

void write_bayes_plan_text(const BayesPlanRequest& request, const BayesPlanResult& result, TextOutput& out) {
    const BayesPrior& prior = request.prior;
    write_prior_lines(prior, out);
    out.print("  P(p < RQL %s %%) = %s before the sample.\n\n", percent_text(prior.rql_percent).c_str(),
              probability_text(result.prior.regions.log_below_rql).c_str());
    out.print(
        "For each acceptance number c, the smallest sample n (up to %lld) at which every outcome of at\n",
        static_cast<long long>(request.max_n));
    out.print("most c nonconforming gives a Bayes factor of at least %g for p < RQL against p >= RQL:\n\n",
              request.bayes_factor);
    out.print("%4s %9s %12s %12s %11s %10s %10s %10s\n", "c", "n", "P(p<RQL|c)", "BF", "ln BF", "Pa(AQL)",
              "Pa(RQL)", "Pa(prior)");
    // A classical Pa far below 10^-6 (a large plan at the AQL) keeps its digits.
    const auto pa_text = [](double pa) { return probability_text(std::log(static_cast<long double>(pa))); };
    for (const BayesPlanRow& row : result.rows) {
        const exact::BayesPlan& p = row.plan;
        out.print("%4lld %9lld %12s %12s %11.6f %10s %10s %10s\n", static_cast<long long>(p.c),
                  static_cast<long long>(p.n), probability_text(p.posterior.log_below_rql).c_str(),
                  factor_text(p.log_bayes_factors.below_rql).c_str(), p.log_bayes_factors.below_rql,
                  pa_text(row.pa_at_aql).c_str(), pa_text(row.pa_at_rql).c_str(),
                  probability_text(row.log_pa_prior).c_str());
    }
    out.put(
        "\nP(p<RQL|c): the posterior probability of p < RQL after c nonconforming in n. BF: the Bayes\n"
        "factor of that outcome, the posterior odds of p < RQL over its prior odds; fewer nonconforming\n"
        "give more. Pa(AQL), Pa(RQL): the classical probability of acceptance of the plan (n, c) for a\n"
        "process at the AQL and at the RQL (binomial OC). Pa(prior): the probability of accepting, before\n"
        "the sample, over the prior's spread of p.\n");
    write_factor_explanation(out);
    if (result.status != exact::SearchStatus::found)
        out.print("\n%s.\n", exact::search_refusal(result.status));
}

void write_bayes_plan_csv(const BayesPlanRequest&, const BayesPlanResult& result, TextOutput& out) {
    out.put("c,n,prior_below_rql,posterior_below_rql,bf,log_bf,pa_at_aql,pa_at_rql,pa_prior\n");
    for (const BayesPlanRow& row : result.rows) {
        const exact::BayesPlan& p = row.plan;
        out.print("%lld,%lld,%s,%s,%s,%s,%s,%s,%s\n", static_cast<long long>(p.c),
                  static_cast<long long>(p.n),
                  csv_number(static_cast<double>(std::exp(result.prior.regions.log_below_rql))).c_str(),
                  csv_number(static_cast<double>(std::exp(p.posterior.log_below_rql))).c_str(),
                  csv_number(std::exp(p.log_bayes_factors.below_rql)).c_str(),
                  csv_number(p.log_bayes_factors.below_rql).c_str(), csv_number(row.pa_at_aql).c_str(),
                  csv_number(row.pa_at_rql).c_str(),
                  csv_number(static_cast<double>(std::exp(row.log_pa_prior))).c_str());
    }
}

void write_bayes_infer_text(const BayesInferRequest& request, const BayesInference& inference,
                            TextOutput& out) {
    const BayesPrior& prior = request.prior;
    write_prior_lines(prior, out);
    out.print("Sample: %lld nonconforming in %lld units.\n", static_cast<long long>(request.d),
              static_cast<long long>(request.n));
    out.print("Posterior: Beta(a = %.10g, b = %.10g).\n\n", inference.posterior.shape.a,
              inference.posterior.shape.b);
    write_beta_table(prior, {{"prior", &inference.prior}, {"posterior", &inference.posterior}}, request.level,
                     out);
    out.print("\nBayes factors of the sample:\n");
    write_factors(inference.log_bayes_factors, out);
    out.print("Reading: %s.\n", evidence_reading(inference.log_bayes_factors.below_rql).c_str());
    out.print("After the sample P(p < RQL) = %s and P(p >= RQL) = %s.\n",
              probability_text(inference.posterior.regions.log_below_rql).c_str(),
              probability_text(inference.posterior.regions.log_above_rql).c_str());
    write_factor_explanation(out);
}

void write_bayes_infer_csv(const BayesInferRequest&, const BayesInference& inference, TextOutput& out) {
    out.put("percent,prior_density,posterior_density\n");
    for (const DensityPoint& point : inference.density)
        out.print("%.12g,%s,%s\n", point.percent, csv_number(point.values[0]).c_str(),
                  csv_number(point.values[1]).c_str());
}

void write_bayes_lot_text(const BayesLotRequest& request, const BayesLot& lot, TextOutput& out) {
    const BayesPrior& prior = request.prior;
    const exact::LotPrediction& p = lot.prediction;
    write_prior_lines(prior, out);
    out.print("Sample: %lld nonconforming in %lld units of a lot of %lld; %lld units not inspected.\n",
              static_cast<long long>(request.d), static_cast<long long>(request.n),
              static_cast<long long>(request.lot), static_cast<long long>(request.lot - request.n));
    out.print("Posterior: Beta(a = %.10g, b = %.10g); P(p < RQL) = %s, Bayes factor %s (ln %.6f).\n\n",
              lot.posterior.shape.a, lot.posterior.shape.b,
              probability_text(lot.posterior.regions.log_below_rql).c_str(),
              factor_text(lot.log_bayes_factors.below_rql).c_str(), lot.log_bayes_factors.below_rql);
    out.print("The nonconforming units D of the whole lot (the %lld found and those not yet seen):\n",
              static_cast<long long>(request.d));
    const std::string g = std::to_string(lot.good_at_most), r = std::to_string(lot.bad_above);
    const std::string labels[] = {"P(D <= " + g + ", at most AQL x N)", "P(" + g + " < D <= " + r + ")",
                                  "P(D > " + r + ", more than RQL x N)"};
    const long double values[] = {p.log_good, p.log_between, p.log_bad};
    std::size_t width = 0;
    for (const std::string& label : labels)
        width = std::max(width, label.size());
    for (std::size_t i = 0; i < 3; ++i)
        out.print("  %-*s   %s\n", static_cast<int>(width), labels[i].c_str(),
                  probability_text(values[i]).c_str());
    out.print("  expected D: %.6g\n\n", p.mean);
    out.put("Distribution of D (predictive: the process's p is not known, only its posterior)");
    if (p.first > request.d || p.last < request.lot)
        out.put(";\nthe counts left out hold at most 1e-12 of the probability on either side");
    out.put(":\n");
    const bool classes = p.class_width > 1;
    out.print("%*s %14s %14s\n", classes ? 25 : 12, "D", "probability", "cumulative");
    long double cumulative = 0.0L;
    for (std::size_t j = 0; j < p.classes.size(); ++j) {
        const std::int64_t first = p.first + static_cast<std::int64_t>(j) * p.class_width;
        const std::int64_t last = std::min(first + p.class_width - 1, p.last);
        cumulative += p.classes[j];
        if (classes) {
            out.print("%12lld ... %-9lld %14.6e %14.6f\n", static_cast<long long>(first),
                      static_cast<long long>(last), p.classes[j], static_cast<double>(cumulative));
        } else {
            out.print("%12lld %14.6e %14.6f\n", static_cast<long long>(first), p.classes[j],
                      static_cast<double>(cumulative));
        }
    }
}

void write_bayes_lot_csv(const BayesLotRequest&, const BayesLot& lot, TextOutput& out) {
    const exact::LotPrediction& p = lot.prediction;
    out.put("defectives,defectives_to,probability\n");
    for (std::size_t j = 0; j < p.classes.size(); ++j) {
        const std::int64_t first = p.first + static_cast<std::int64_t>(j) * p.class_width;
        const std::int64_t last = std::min(first + p.class_width - 1, p.last);
        out.print("%lld,%lld,%s\n", static_cast<long long>(first), static_cast<long long>(last),
                  csv_number(p.classes[j]).c_str());
    }
}

void write_bayes_assess_text(const BayesAssessRequest& request, const BayesAssessment& a, TextOutput& out) {
    const BayesPrior& prior = request.prior;
    write_prior_lines(prior, out);
    out.print("Plan %s: classical probability of acceptance %.6f at the AQL %s %%, %.6f at the RQL %s %%.\n",
              request.plan.label.c_str(), a.pa_at_aql, percent_text(prior.aql_percent).c_str(), a.pa_at_rql,
              percent_text(prior.rql_percent).c_str());
    out.print("Before the sample, over the prior: P(accept) = %s, P(reject) = %s.\n\n",
              probability_text(a.through.log_accept).c_str(), probability_text(a.through.log_reject).c_str());
    const bool rejects = std::isfinite(static_cast<double>(a.through.log_reject));
    const std::string label_width_probe = region_label("between", prior);
    const int w = static_cast<int>(std::max<std::size_t>(label_width_probe.size(), 28));
    out.print("%-*s %14s %16s %16s\n", w, "", "prior", "given accepted", "given rejected");
    const auto row = [&](const std::string& label, long double exact::BetaRegions::*member) {
        out.print("%-*s %14s %16s %16s\n", w, label.c_str(),
                  probability_text(a.prior.regions.*member).c_str(),
                  probability_text(a.through.accepted.*member).c_str(),
                  rejects ? probability_text(a.through.rejected.*member).c_str() : "-");
    };
    row(region_label("below", prior), &exact::BetaRegions::log_below_aql);
    row(region_label("between", prior), &exact::BetaRegions::log_between);
    row(region_label("above", prior), &exact::BetaRegions::log_above_rql);
    out.print("%-*s %14s %16s %16s\n", w, "BF, p < RQL against p >= RQL", "",
              factor_text(a.accepted_bayes_factors.below_rql).c_str(),
              rejects ? factor_text(a.rejected_bayes_factors.below_rql).c_str() : "-");
    out.print("\nGiven accepted: %s.\n", evidence_reading(a.accepted_bayes_factors.below_rql).c_str());
    if (rejects)
        out.print("Given rejected: %s.\n", evidence_reading(a.rejected_bayes_factors.below_rql).c_str());
    out.put(
        "The classical OC says how often a process at a stated p is accepted; the columns given accepted\n"
        "and given rejected say what the decision tells about p, for processes spread as the prior says.\n");
    write_factor_explanation(out);
}

void write_bayes_assess_csv(const BayesAssessRequest&, const BayesAssessment& a, TextOutput& out) {
    out.put("percent,prior_density,accepted_density,rejected_density\n");
    for (const DensityPoint& point : a.density)
        out.print("%.12g,%s,%s,%s\n", point.percent, csv_number(point.values[0]).c_str(),
                  csv_number(point.values[1]).c_str(), csv_number(point.values[2]).c_str());
}

}  // namespace varnoke::plan
