// The variables standard's look-up as a trainee does it by hand: the code
// letter of Table A-2, the AQL's column of the inspection's table (the
// tightened AQLs printed one column to the left of the normal ones), and the
// arrows down to the first plan below, whose sample size goes with it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plan/standard/variables_lookup.hpp"

namespace {

using namespace varnoke::plan::standard;

constexpr auto MIL414 = VariablesEdition::mil_std_414;
constexpr auto Z19 = VariablesEdition::z1_9;

struct Case {
    const char* what;
    VariablesEdition edition;
    std::int64_t lot;
    const char* level;
    VariablesInspection inspection;
    double aql;
    VariablesSigma sigma;
    char code_letter;
    char letter_used;
    std::int64_t n;
    std::optional<double> k;
    std::optional<double> m;
    bool inspect_all;
};

const Case cases[] = {
    // MIL-STD-414 (1957), Examples B-1 (Form 1), B-2 and B-3 (Form 2), as
    // quoted with their plans in the tests of the typed MIL-STD-414 module
    // (public code index file 72852058144): lot of 40, level IV, normal
    // inspection, AQL 1 %: D, n 5, k 1.53, M 3.32.
    {"Examples B-1 to B-3", MIL414, 40, "IV", VariablesInspection::normal, 1.0, VariablesSigma::unknown, 'D',
     'D', 5, 1.53, 3.32, false},
    // Example B-4: the lower limit's AQL 2.5 %: the same letter, M 9.80.
    {"Example B-4", MIL414, 40, "IV", VariablesInspection::normal, 2.5, VariablesSigma::unknown, 'D', 'D', 5,
     1.24, 9.80, false},
    // Planesmuestra 0.1's documented example (f_milstd414(N = 1200, NCA = 1,
    // L = "III", type = "t")): code letter I, n 25, k 1.98; tightened AQL 1
    // is read in the normal column 0.65.
    {"Planesmuestra's example", MIL414, 1200, "III", VariablesInspection::tightened, 1.0,
     VariablesSigma::unknown, 'I', 'I', 25, 1.98, 2.00, false},
    // Read off the tables: letter B (lot 8, level IV) has arrows at 0.65 down
    // to D, whose n comes with its k.
    {"an arrow", MIL414, 8, "IV", VariablesInspection::normal, 0.65, VariablesSigma::unknown, 'B', 'D', 5,
     1.65, 1.33, false},
    // Lot 3: B's arrow at 1.00 leads to C, n 4: more than the lot.
    {"the whole lot", MIL414, 3, "4", VariablesInspection::normal, 1.0, VariablesSigma::unknown, 'B', 'C', 4,
     1.45, 1.53, true},
    // Reduced: D (n 3 reduced) has an arrow at 1.00 down to F, n 4.
    {"reduced", MIL414, 40, "IV", VariablesInspection::reduced, 1.0, VariablesSigma::unknown, 'D', 'F', 4,
     1.34, 5.50, false},
    // Tightened 15 is printed under normal 10.
    {"tightened 15", MIL414, 40, "IV", VariablesInspection::tightened, 15.0, VariablesSigma::unknown, 'D',
     'D', 5, 0.675, 26.56, false},
    {"the largest lot", MIL414, 1'000'000, "V", VariablesInspection::normal, 0.04, VariablesSigma::unknown,
     'Q', 'Q', 200, 2.97, 0.135, false},
    // ANSI/ASQ Z1.9, variability known: lot 1000, level II is J.
    {"Z1.9 normal", Z19, 1000, "II", VariablesInspection::normal, 1.0, VariablesSigma::known, 'J', 'J', 12,
     std::nullopt, 2.49, false},
    {"Z1.9 tightened", Z19, 1000, "II", VariablesInspection::tightened, 1.0, VariablesSigma::known, 'J', 'J',
     11, std::nullopt, 1.73, false},
    {"Z1.9 reduced", Z19, 1000, "II", VariablesInspection::reduced, 1.0, VariablesSigma::known, 'J', 'J', 6,
     std::nullopt, 3.77, false},
    // Z1.9 starts at lot 2, and S-3 also reads as S3.
    {"Z1.9 small lot", Z19, 2, "S3", VariablesInspection::normal, 10.0, VariablesSigma::known, 'B', 'B', 3,
     std::nullopt, 24.22, true},
};

TEST(VariablesLookup, PlansAsTheTablesGiveThem) {
    for (const Case& c : cases) {
        const std::optional<std::size_t> level = parse_variables_level(c.edition, c.level);
        ASSERT_TRUE(level) << c.what;
        const std::optional<std::size_t> column =
            variables_aql_column(c.edition, c.sigma, c.inspection, c.aql);
        ASSERT_TRUE(column) << c.what;
        const std::optional<VariablesStandardPlan> plan =
            look_up_variables({c.edition, c.lot, *level, *column, c.inspection, c.sigma});
        ASSERT_TRUE(plan) << c.what;
        EXPECT_EQ(plan->code_letter, c.code_letter) << c.what;
        EXPECT_EQ(plan->letter_used, c.letter_used) << c.what;
        EXPECT_EQ(plan->arrow_followed, c.letter_used != c.code_letter) << c.what;
        EXPECT_EQ(plan->n, c.n) << c.what;
        EXPECT_EQ(plan->k.has_value(), c.k.has_value()) << c.what;
        if (plan->k && c.k) {
            EXPECT_DOUBLE_EQ(*plan->k, *c.k) << c.what;
        }
        ASSERT_TRUE(plan->m_percent) << c.what;
        EXPECT_DOUBLE_EQ(*plan->m_percent, *c.m) << c.what;
        EXPECT_EQ(plan->inspect_all, c.inspect_all) << c.what;
    }
}

TEST(VariablesLookup, TheColumnsOfEachInspection) {
    const auto u = VariablesSigma::unknown;
    // 1, 1.0 and 1.00 are one AQL.
    EXPECT_EQ(variables_aql_column(MIL414, u, VariablesInspection::normal, 1.0), 7u);
    EXPECT_EQ(variables_aql_label(MIL414, u, VariablesInspection::normal, 1.0), "1.00");
    // Tightened: each AQL one column left of normal; none at 0.04.
    EXPECT_EQ(variables_aql_column(MIL414, u, VariablesInspection::tightened, 1.0), 6u);
    EXPECT_FALSE(variables_aql_column(MIL414, u, VariablesInspection::tightened, 0.04));
    EXPECT_TRUE(variables_aql_column(MIL414, u, VariablesInspection::tightened, 15.0));
    // Reduced: 0.04 to 10.
    EXPECT_FALSE(variables_aql_column(MIL414, u, VariablesInspection::reduced, 15.0));
    EXPECT_EQ(variables_aql_list(MIL414, u, VariablesInspection::reduced),
              "0.04, 0.065, 0.10, 0.15, 0.25, 0.40, 0.65, 1.00, 1.50, 2.50, 4.00, 6.50, 10.00");
    // Not a preferred value, and MIL-STD-105E's values beyond the variables tables.
    for (const double aql : {0.5, 0.010, 25.0, 0.0})
        EXPECT_FALSE(variables_aql_column(MIL414, u, VariablesInspection::normal, aql)) << aql;
    // Z1.9 from 0.10 to 10 in each inspection; its first column is tightened 0.10 alone.
    const auto k = VariablesSigma::known;
    for (const VariablesInspection i :
         {VariablesInspection::normal, VariablesInspection::tightened, VariablesInspection::reduced}) {
        EXPECT_EQ(variables_aql_list(Z19, k, i),
                  "0.10, 0.15, 0.25, 0.40, 0.65, 1.00, 1.50, 2.50, 4.00, 6.50, 10.00");
        EXPECT_FALSE(variables_aql_column(Z19, k, i, 0.065));
    }
    EXPECT_EQ(variables_aql_column(Z19, k, VariablesInspection::tightened, 0.10), 0u);
    EXPECT_EQ(variables_aql_column(Z19, k, VariablesInspection::normal, 0.10), 1u);
}

TEST(VariablesLookup, WhatTheDataHolds) {
    const auto u = VariablesSigma::unknown;
    const auto k = VariablesSigma::known;
    for (const VariablesInspection i :
         {VariablesInspection::normal, VariablesInspection::tightened, VariablesInspection::reduced}) {
        EXPECT_TRUE(has_variables_plans(MIL414, u, i));
        EXPECT_FALSE(has_variables_plans(MIL414, k, i));  // Section D is not in the data
        EXPECT_TRUE(has_variables_plans(Z19, k, i));
        EXPECT_FALSE(has_variables_plans(Z19, u, i));
        EXPECT_TRUE(variables_aqls(MIL414, k, i).empty());
    }
    // Z1.9's plans for variability known are in Form 2 only.
    EXPECT_EQ(variables_table(Z19, k, VariablesForm::k, VariablesInspection::normal), nullptr);
    EXPECT_NE(variables_table(Z19, k, VariablesForm::m, VariablesInspection::normal), nullptr);
}

TEST(VariablesLookup, LevelsOfEachEdition) {
    struct Level {
        VariablesEdition edition;
        const char* typed;
        std::optional<std::size_t> index;
    } levels[] = {{MIL414, "I", 0},    {MIL414, "IV", 3},  {MIL414, "4", 3},  {MIL414, "5", 4},
                  {MIL414, "S-1", {}}, {MIL414, "VI", {}}, {MIL414, "6", {}}, {MIL414, "iv", {}},
                  {Z19, "S-3", 0},     {Z19, "S3", 0},     {Z19, "S4", 1},    {Z19, "II", 3},
                  {Z19, "2", 3},       {Z19, "IV", {}},    {Z19, "S-1", {}},  {Z19, "S-", {}}};
    for (const Level& l : levels)
        EXPECT_EQ(parse_variables_level(l.edition, l.typed), l.index) << l.typed;
    EXPECT_EQ(variables_levels(MIL414)[default_variables_level(MIL414)], "IV");
    EXPECT_EQ(variables_levels(Z19)[default_variables_level(Z19)], "II");
    EXPECT_EQ(variables_level_names(Z19), "S-3, S-4, I, II, III");
}

// Every lot, level, inspection and AQL of the data leads to a plan, and a
// larger lot never to a smaller sample.
TEST(VariablesLookup, EveryRequestLeadsToAPlanThatGrowsWithTheLot) {
    const std::int64_t lots[] = {3,     8,     9,      15,     16,     25,     26,       40,   41,
                                 65,    66,    110,    111,    180,    181,    300,      301,  500,
                                 501,   800,   801,    1300,   1301,   3200,   3201,     8000, 8001,
                                 22000, 22001, 110000, 110001, 550000, 550001, 2'000'000};
    for (const auto& [edition, sigma] :
         {std::pair{MIL414, VariablesSigma::unknown}, std::pair{Z19, VariablesSigma::known}})
        for (std::size_t level = 0; level < variables_levels(edition).size(); ++level)
            for (const VariablesInspection i :
                 {VariablesInspection::normal, VariablesInspection::tightened, VariablesInspection::reduced})
                for (const std::string& label : variables_aqls(edition, sigma, i)) {
                    const std::size_t column = *variables_aql_column(edition, sigma, i, std::stod(label));
                    std::int64_t last = 0;
                    for (const std::int64_t lot : lots) {
                        const std::optional<VariablesStandardPlan> plan =
                            look_up_variables({edition, lot, level, column, i, sigma});
                        ASSERT_TRUE(plan) << lot << " " << label;
                        EXPECT_GE(plan->n, last)
                            << variables_edition_name(edition) << " level " << level << " "
                            << variables_inspection_name(i) << " " << label << " lot " << lot;
                        EXPECT_EQ(plan->inspect_all, plan->n >= lot);
                        last = plan->n;
                    }
                }
}

}  // namespace
