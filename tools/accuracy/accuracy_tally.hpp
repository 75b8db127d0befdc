// The comparison of every checked level with its exact value, gathered by
// range of n, yield fraction and level, by sample size for the plot, and at
// every level whose computation drew a message of the numerics.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "level.hpp"
#include "plan_sweep.hpp"

namespace varnoke::accuracy {

struct SizeRange {
    std::int32_t lowest;
    std::int32_t highest;
};

// Every plan is checked up to 300, a sample above.
inline constexpr SizeRange SIZE_RANGES[] = {{1, 10},       {11, 30},       {31, 100},
                                            {101, 300},    {301, 1000},    {1001, 3000},
                                            {3001, 10000}, {10001, 30000}, {30001, 100000}};
inline constexpr int SIZE_RANGE_COUNT = 9;

// One level of one plan at one yield fraction, computed and exact.
struct Sample {
    Plan plan;
    int yield_index;  // into YIELD_FRACTIONS
    Level level;
    double computed;    // the program's level, percent
    long double exact;  // the oracle's, percent
    bool exact_by_bisection;
    double second_opinion;  // Boost in double precision, percent (NaN when it threw)
    int iteration_limit_messages;
    int bad_x_messages;
};

struct Cell {
    long long compared = 0;
    long long differing = 0;           // printed value is not the rounded exact value
    long long near_boundary = 0;       // exact value at a rounding boundary: either rounding accepted
    long long with_message = 0;        // the numerics wrote a message while computing it
    long double largest_error = 0.0L;  // |computed - exact|, points
    long long most_units_off = 0;      // |printed - rounded exact|, units of 0.001 points
    Sample worst{};
    long double largest_relative_error = 0.0L;  // |computed - exact| / exact
    Sample worst_relative{};
};

struct MessageSite {
    Sample sample;
    bool differs;
};

class AccuracyTally {
public:
    void add(const Sample& sample);
    void add_oracle_failure(const Plan& plan, Level level);

    const Cell& cell(int size_range, int yield_index, Level level) const {
        return cells_[static_cast<std::size_t>(size_range)][static_cast<std::size_t>(yield_index)]
                     [static_cast<std::size_t>(index_of(level))];
    }
    // The cells of a range (or of all) pooled over the yields and/or levels.
    Cell pooled(int size_range, int yield_index /* -1: all */, int level_index /* -1: all */) const;
    // The cells of the ranges first_range to last_range, pooled over everything else.
    Cell pooled_ranges(int first_range, int last_range) const;

    const std::map<std::int32_t, long double>& largest_error_by_size() const {
        return largest_error_by_size_;
    }
    const std::vector<MessageSite>& message_sites() const { return message_sites_; }
    // The largest errors found, largest first, one per plan and yield fraction.
    std::vector<Sample> worst_samples(std::size_t count) const;

    long long oracle_by_bisection() const { return oracle_by_bisection_; }
    const std::vector<std::pair<Plan, Level>>& oracle_failures() const { return oracle_failures_; }
    long double largest_oracle_disagreement() const { return largest_oracle_disagreement_; }
    long long second_opinion_missing() const { return second_opinion_missing_; }
    // The smallest n at which some printed value differs; 0 when none does.
    std::int32_t smallest_size_differing() const { return smallest_size_differing_; }

private:
    std::array<std::array<std::array<Cell, LEVEL_COUNT>, YIELD_COUNT>, SIZE_RANGE_COUNT> cells_{};
    std::map<std::int32_t, long double> largest_error_by_size_;
    std::vector<MessageSite> message_sites_;
    std::vector<Sample> worst_per_plan_;  // the worst level of each plan and yield fraction
    long long oracle_by_bisection_ = 0;
    std::vector<std::pair<Plan, Level>> oracle_failures_;
    long double largest_oracle_disagreement_ = 0.0L;
    long long second_opinion_missing_ = 0;
    std::int32_t smallest_size_differing_ = 0;
};

int size_range_of(std::int32_t n);

}  // namespace varnoke::accuracy
