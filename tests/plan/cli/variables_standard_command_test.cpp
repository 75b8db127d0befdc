// `standard --variables` through the command line, as a user runs it: the
// plan looked up, and its OC against Boost.Math called directly (the
// noncentral t and the normal distribution) and against the variables
// numerics the command judges it with.
#include <gtest/gtest.h>

#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "numerics/exact/variables/two_limits.hpp"
#include "numerics/exact/variables/variables_oc.hpp"
#include "support/companion_run.hpp"

namespace {

using varnoke::testing::CompanionOutcome;
using varnoke::testing::run_companion;

CompanionOutcome run(std::vector<std::string> args) {
    args.insert(args.begin(), {"standard", "--variables"});
    return run_companion(args);
}

nlohmann::json document(std::vector<std::string> args) {
    args.push_back("--json");
    const CompanionOutcome r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return nlohmann::json::parse(r.out);
}

const boost::math::normal z;

// The k-method with s: P(T >= k sqrt(n)), T noncentral t with n - 1 degrees
// of freedom and noncentrality z_p sqrt(n).
double pa_unknown(double n, double k, double p) {
    const boost::math::non_central_t t(n - 1.0, -boost::math::quantile(z, p) * std::sqrt(n));
    return boost::math::cdf(boost::math::complement(t, k * std::sqrt(n)));
}

double pa_known(double n, double k, double p) {
    return boost::math::cdf(z, std::sqrt(n) * (-boost::math::quantile(z, p) - k));
}

// The estimate beyond one limit at Q = q, sigma unknown (Table B-5's).
double estimate_unknown(double q, double n) {
    const double x = std::max(0.0, 0.5 - 0.5 * q * std::sqrt(n) / (n - 1.0));
    return boost::math::ibeta(n / 2.0 - 1.0, n / 2.0 - 1.0, x);
}

TEST(VariablesStandardCommand, TheStandardsExampleB1) {
    // MIL-STD-414's Example B-1: lot 40, level IV, AQL 1 %: D, n 5, k 1.53.
    const CompanionOutcome r = run({"--lot", "40", "--level", "IV", "--aql", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* line :
         {"Lot of 40, inspection level IV, AQL 1.00 %: code letter D (MIL-STD-414, variability "
          "unknown, standard deviation method)",
          "normal inspection, one limit, Form 1 (Table B-1): sample 5, k 1.53",
          "Plan for variables curve: 5,1.53\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_NE(r.out.find("Form 2 (Table B-3): M 3.32 %"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("arrow"), std::string::npos) << r.out;
    // IV is the level when none is given.
    EXPECT_EQ(run({"--lot", "40", "--aql", "1"}).out, r.out);
}

TEST(VariablesStandardCommand, OneLimitOcIsTheNoncentralT) {
    const nlohmann::json doc = document({"--lot", "40", "--aql", "1"});
    EXPECT_EQ(doc["standard"], "MIL-STD-414");
    EXPECT_EQ(doc["code_letter"], "D");
    EXPECT_EQ(doc["sigma"], "unknown");
    EXPECT_EQ(doc["form"], 1);
    EXPECT_EQ(doc["n"], 5);
    EXPECT_EQ(doc["k"], 1.53);
    EXPECT_EQ(doc["k_table"], "Table B-1");
    EXPECT_EQ(doc["m"], 3.32);
    EXPECT_EQ(doc["m_table"], "Table B-3");
    EXPECT_EQ(doc["plan"], "5,1.53");
    EXPECT_NEAR(doc["pa_at_aql"].get<double>(), pa_unknown(5, 1.53, 0.01), 1e-12);
    const nlohmann::json& levels = doc["levels"];
    EXPECT_NEAR(pa_unknown(5, 1.53, levels["aql"].get<double>() / 100.0), 0.95, 1e-9);
    EXPECT_NEAR(pa_unknown(5, 1.53, levels["iql"].get<double>() / 100.0), 0.5, 1e-9);
    EXPECT_NEAR(pa_unknown(5, 1.53, levels["uql"].get<double>() / 100.0), 0.05, 1e-9);
    // Another yield moves the levels to its probabilities.
    const nlohmann::json other = document({"--lot", "40", "--aql", "1", "--yield", "0.9"});
    EXPECT_NEAR(pa_unknown(5, 1.53, other["levels"]["aql"].get<double>() / 100.0), 0.9, 1e-9);
}

// Form 2 with one limit accepts when the estimate is at most M: the k-method
// at the Q where the estimate is M, which is near but not the printed k.
TEST(VariablesStandardCommand, FormTwoIsTheKMethodAtTheEstimatesQ) {
    const nlohmann::json doc = document({"--lot", "40", "--aql", "1", "--m"});
    EXPECT_EQ(doc["form"], 2);
    EXPECT_EQ(doc["plan"], "5 --m 3.32");
    const double k = doc["k_judged"].get<double>();
    EXPECT_NEAR(estimate_unknown(k, 5), 0.0332, 1e-12);
    EXPECT_NEAR(k, 1.53, 0.005);
    EXPECT_NE(k, 1.53);
    EXPECT_NEAR(doc["pa_at_aql"].get<double>(), pa_unknown(5, k, 0.01), 1e-12);
}

// Two limits, sigma known, centred process: with d = z(p/2) and the mean's
// offset e (in sigma), the estimates are 1 - Phi(v (d - e)) + 1 - Phi(v (d +
// e)), v = sqrt(n/(n - 1)); they rise with |e|, so the lot passes for |e| <=
// t where they equal M, and Pa = 2 Phi(t sqrt(n)) - 1 (0 if even e = 0 fails).
double pa_two_limits_known(double n, double m, double p) {
    const double v = std::sqrt(n / (n - 1.0));
    const double d = -boost::math::quantile(z, p / 2.0);
    const auto estimates = [&](double e) {
        return boost::math::cdf(z, -v * (d - e)) + boost::math::cdf(z, -v * (d + e));
    };
    if (estimates(0.0) > m) return 0.0;
    double low = 0.0, high = d + 40.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (low + high);
        (estimates(mid) <= m ? low : high) = mid;
    }
    return 2.0 * boost::math::cdf(z, low * std::sqrt(n)) - 1.0;
}

TEST(VariablesStandardCommand, TwoLimitsKnownSigmaAgainstTheirClosedForm) {
    // Z1.9, lot 1000, level II: J; AQL 1 %: n 12, M 2.49 %.
    const nlohmann::json doc =
        document({"--edition", "z1.9", "--sigma", "known", "--lot", "1000", "--aql", "1", "--limits", "2"});
    EXPECT_EQ(doc["standard"], "ANSI/ASQ Z1.9");
    EXPECT_EQ(doc["code_letter"], "J");
    EXPECT_EQ(doc["n"], 12);
    EXPECT_EQ(doc["m"], 2.49);
    EXPECT_EQ(doc["k_computed"], true);
    EXPECT_EQ(doc["k_table"], nullptr);
    EXPECT_EQ(doc["upper_share"], 0.5);
    EXPECT_NEAR(doc["pa_at_aql"].get<double>(), pa_two_limits_known(12, 0.0249, 0.01), 1e-9);
    for (const char* level : {"aql", "iql", "uql"})
        EXPECT_NEAR(pa_two_limits_known(12, 0.0249, doc["levels"][level].get<double>() / 100.0),
                    std::string(level) == "aql"   ? 0.95
                    : std::string(level) == "iql" ? 0.5
                                                  : 0.05,
                    1e-8)
            << level;
    // No lot passes once sigma exceeds the MSD: the centred process whose
    // limits sit 1/(2 MSD) sigma from the mean, where M/2 lies beyond each.
    const double msd = doc["msd"].get<double>();
    const double v = std::sqrt(12.0 / 11.0);
    EXPECT_NEAR(boost::math::cdf(z, -v / (2.0 * msd)), 0.0249 / 2.0, 1e-12);
}

TEST(VariablesStandardCommand, KnownSigmaOneLimitIsTheNormalOc) {
    const nlohmann::json doc =
        document({"--edition", "z1.9", "--sigma", "known", "--lot", "1000", "--aql", "1"});
    // The k whose sigma-known estimate, 1 - Phi(k sqrt(n/(n - 1))), is M.
    const double k = -boost::math::quantile(z, 0.0249) * std::sqrt(11.0 / 12.0);
    EXPECT_NEAR(doc["k"].get<double>(), k, 1e-12);
    EXPECT_NEAR(doc["pa_at_aql"].get<double>(), pa_known(12, k, 0.01), 1e-12);
    EXPECT_EQ(doc["level"], "II");  // Z1.9's usual level
}

// Two limits with s: the OC of the variables numerics for the plan's M.
TEST(VariablesStandardCommand, TwoLimitsUnknownSigmaIsTheVariablesNumericsOc) {
    const nlohmann::json doc = document({"--lot", "40", "--aql", "1", "--limits", "2"});
    EXPECT_EQ(doc["form"], 2);
    EXPECT_EQ(doc["plan"], "5 --limits 2 --m 3.32");
    namespace exact = varnoke::exact;
    const exact::VariablesOc oc =
        exact::two_limit_oc({5, 1.53, exact::Sigma::unknown}, exact::single_m_rule(0.0332), 0.5);
    EXPECT_NEAR(doc["pa_at_aql"].get<double>(), exact::acceptance_probability(oc, 0.01), 1e-12);
    EXPECT_NEAR(exact::acceptance_probability(oc, doc["levels"]["uql"].get<double>() / 100.0), 0.05, 1e-9);
    EXPECT_NEAR(doc["msd"].get<double>(),
                exact::maximum_standard_deviation(5, exact::Sigma::unknown, exact::single_m_rule(0.0332)),
                1e-15);
}

TEST(VariablesStandardCommand, ArrowsAndTheWholeLot) {
    // Lot 8, level IV: B, whose arrow at 0.65 leads to D (n 5).
    const CompanionOutcome arrow = run({"--lot", "8", "--aql", "0.65"});
    ASSERT_EQ(arrow.status, 0) << arrow.err;
    EXPECT_NE(arrow.out.find("code letter B"), std::string::npos) << arrow.out;
    EXPECT_NE(arrow.out.find("An arrow of the table was followed: the plan of code letter D is used"),
              std::string::npos)
        << arrow.out;
    EXPECT_NE(arrow.out.find("sample 5, k 1.65"), std::string::npos) << arrow.out;
    // Lot 3: B's arrow at 1.00 leads to C, n 4: the whole lot.
    const nlohmann::json whole = document({"--lot", "3", "--aql", "1"});
    EXPECT_EQ(whole["letter_used"], "C");
    EXPECT_EQ(whole["arrow_followed"], true);
    EXPECT_EQ(whole["inspect_all"], true);
    EXPECT_EQ(whole["table_notes"].size(), 2u);
}

TEST(VariablesStandardCommand, TheThreeInspections) {
    const nlohmann::json doc = document({"--lot", "40", "--aql", "1", "--scheme"});
    ASSERT_EQ(doc["scheme"].size(), 3u);
    const char* names[] = {"normal", "tightened", "reduced"};
    // Normal D/1.00; tightened 1.00 is normal 0.65's column; reduced D has
    // an arrow at 1.00 to F (n 4).
    const double k[] = {1.53, 1.65, 1.34};
    const int n[] = {5, 5, 4};
    for (std::size_t i = 0; i < 3; ++i) {
        const nlohmann::json& plan = doc["scheme"][i];
        EXPECT_EQ(plan["inspection"], names[i]);
        EXPECT_EQ(plan["k"], k[i]);
        EXPECT_EQ(plan["n"], n[i]);
        EXPECT_NEAR(plan["pa_at_aql"].get<double>(), pa_unknown(n[i], k[i], 0.01), 1e-12);
    }
    EXPECT_EQ(doc["scheme"][1]["k_table"], "Table B-1");
    EXPECT_EQ(doc["scheme"][2]["k_table"], "Table B-2");
    EXPECT_EQ(doc["scheme"][2]["m_table"], "Table B-4");
    // The tightened plan is the stricter, the reduced the more lenient.
    EXPECT_LT(doc["scheme"][1]["pa_at_aql"].get<double>(), doc["scheme"][0]["pa_at_aql"].get<double>());
    EXPECT_GT(doc["scheme"][2]["pa_at_aql"].get<double>(), doc["scheme"][0]["pa_at_aql"].get<double>());
}

// As the variables commands read a plan: n,k; or n alone with --m M, its k
// found from M (so that two limits take the table's M, not the one of k).
TEST(VariablesStandardCommand, PlanOnlyIsWhatTheVariablesCommandsRead) {
    struct Case {
        std::vector<std::string> args;
        std::string plan;
    } cases[] = {
        {{"--lot", "40", "--aql", "1"}, "5,1.53\n"},
        {{"--lot", "40", "--aql", "1", "--m"}, "5 --m 3.32\n"},
        {{"--lot", "40", "--aql", "1", "--limits", "2"}, "5 --limits 2 --m 3.32\n"},
        {{"--lot", "1200", "--level", "III", "--aql", "1", "--inspection", "tightened"}, "25,1.98\n"},
        {{"--lot", "1000000", "--level", "5", "--aql", "0.04"}, "200,2.97\n"},
        {{"--lot", "40", "--aql", "10", "--inspection", "reduced"}, "3,0.341\n"},
        // By M a plan is written n alone; a k computed from M goes to ten digits.
        {{"--edition", "z1.9", "--sigma", "known", "--lot", "1000", "--aql", "1", "--m"},
         "12 --known-sigma --m 2.49\n"},
        {{"--edition", "z1.9", "--sigma", "known", "--lot", "1000", "--aql", "1"},
         "12,1.878163569 --known-sigma\n"},
    };
    for (Case& c : cases) {
        c.args.push_back("--plan-only");
        const CompanionOutcome r = run(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.plan);
    }
}

// Bad usage: status 2, one line on standard error that says what is allowed,
// nothing on standard output.
TEST(VariablesStandardCommand, BadUsageSaysWhatIsAllowed) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--lot", "40", "--aql", "1.1"},
         "--aql 1.1: one of MIL-STD-414's AQLs of normal inspection 0.04, 0.065, 0.10, 0.15, 0.25, 0.40, "
         "0.65, "
         "1.00, 1.50, 2.50, 4.00, 6.50, 10.00, 15.00"},
        {{"--lot", "40", "--aql", "0.04", "--inspection", "tightened"},
         "--aql 0.04: one of MIL-STD-414's AQLs of tightened inspection 0.065, 0.10,"},
        {{"--lot", "40", "--aql", "15", "--inspection", "reduced"},
         "--aql 15: one of MIL-STD-414's AQLs of reduced inspection 0.04, 0.065, 0.10, 0.15, 0.25, 0.40, "
         "0.65, "
         "1.00, 1.50, 2.50, 4.00, 6.50, 10.00 "},
        {{"--lot", "40", "--aql", "15", "--scheme"},
         "--aql 15: with --scheme, one of the AQLs of every inspection "},
        {{"--lot", "40", "--aql", "1", "--level", "S-1"},
         "--level S-1: one of MIL-STD-414's levels I, II, III, IV, V"},
        {{"--edition", "z1.9", "--sigma", "known", "--lot", "40", "--aql", "1", "--level", "IV"},
         "--level IV: one of ANSI/ASQ Z1.9's levels S-3, S-4, I, II, III"},
        {{"--edition", "z1.9", "--sigma", "known", "--lot", "40", "--aql", "0.065"},
         "--aql 0.065: one of ANSI/ASQ Z1.9's AQLs of normal inspection 0.10, 0.15,"},
        {{"--lot", "40", "--aql", "1", "--sigma", "known"},
         "--sigma known: MIL-STD-414's tables for variability known are not in the data: --sigma unknown, or "
         "--sigma known with --edition z1.9"},
        {{"--edition", "z1.9", "--lot", "40", "--aql", "1"},
         "--edition z1.9: ANSI/ASQ Z1.9's tables for variability unknown are not in the data: --sigma known, "
         "or "
         "--sigma unknown with --edition 414"},
        {{"--edition", "1957", "--lot", "40", "--aql", "1"}, "--edition 1957: 414 (MIL-STD-414) or z1.9"},
        {{"--lot", "40", "--aql", "1", "--sigma", "none"}, "--sigma none: known or unknown"},
        {{"--lot", "40", "--aql", "1", "--limits", "3"}, "--limits 3: 1 or 2"},
        {{"--lot", "40", "--aql", "1", "--inspection", "strict"},
         "--inspection strict: normal, tightened or reduced"},
        {{"--lot", "2", "--aql", "1"}, "--lot 2: the lot size is a whole number of at least 3 (MIL-STD-414"},
        {{"--aql", "1"}, "--lot: the lot size is a whole number"},
        {{"--lot", "40"}, "--aql: one of MIL-STD-414's AQLs"},
        {{"--lot", "40", "--aql", "1", "--stages", "2"}, "--stages 2: not with the variables standard"},
        {{"--lot", "40", "--aql", "1", "--finite"}, "--finite: not with the variables standard"},
        {{"--lot", "40", "--aql", "1", "--scheme-oc"},
         "--scheme-oc: not with --variables: MIL-STD-414 switches"},
        {{"--edition", "z1.9", "--sigma", "known", "--lot", "40", "--aql", "1", "--scheme-oc"},
         "--scheme-oc: not with --variables: ANSI/ASQ Z1.9's switching rules are not in the data"},
        {{"--lot", "40", "--aql", "1", "--rules"}, "--rules: the rules printed are MIL-STD-105E's"},
        {{"--lot", "40", "--aql", "1", "--at", "1,2"}, "--at 1,2: only with the scheme's OC (--scheme-oc)"},
        {{"--lot", "40", "--aql", "1", "--svg", "x.svg"},
         "--svg x.svg: only with the scheme's OC (--scheme-oc)"},
        {{"--lot", "40", "--aql", "1", "--csv"}, "--csv: only with the scheme's OC (--scheme-oc)"},
        {{"--lot", "40", "--aql", "1", "--scheme", "--plan-only"}, "--plan-only: one plan"},
    };
    for (const Case& c : cases) {
        const CompanionOutcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("varnoke-plan: " + c.message, 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // The variables standard's options are its own.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--sigma", "known"}, {"--limits", "2"}, {"--m"}, {"--edition", "414"}}) {
        std::vector<std::string> line = {"standard", "--lot", "40", "--aql", "1"};
        line.insert(line.end(), args.begin(), args.end());
        const CompanionOutcome r = run_companion(line);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("only with the variables standard (--variables)"), std::string::npos) << r.err;
    }
}

}  // namespace
