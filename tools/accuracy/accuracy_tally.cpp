#include "accuracy_tally.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "printed_value.hpp"

namespace varnoke::accuracy {

int size_range_of(std::int32_t n) {
    for (int r = 0; r < SIZE_RANGE_COUNT; ++r) {
        if (n >= SIZE_RANGES[r].lowest && n <= SIZE_RANGES[r].highest) return r;
    }
    return SIZE_RANGE_COUNT - 1;
}

namespace {

void merge_into(Cell& total, const Cell& part) {
    if (part.compared == 0) return;
    if (total.compared == 0 || part.largest_error > total.largest_error) {
        total.largest_error = part.largest_error;
        total.worst = part.worst;
    }
    if (total.compared == 0 || part.largest_relative_error > total.largest_relative_error) {
        total.largest_relative_error = part.largest_relative_error;
        total.worst_relative = part.worst_relative;
    }
    total.compared += part.compared;
    total.differing += part.differing;
    total.near_boundary += part.near_boundary;
    total.with_message += part.with_message;
    total.most_units_off = std::max(total.most_units_off, part.most_units_off);
}

long double error_of(const Sample& sample) {
    return std::fabs(static_cast<long double>(sample.computed) - sample.exact);
}

// Relative to the exact level; an exact level of 0 has none.
long double relative_error_of(const Sample& sample) {
    return sample.exact > 0.0L ? error_of(sample) / sample.exact : 0.0L;
}

}  // namespace

void AccuracyTally::add(const Sample& sample) {
    const PrintedComparison comparison = compare_printed(sample.computed, sample.exact);
    const long double error = error_of(sample);
    const bool with_message = sample.iteration_limit_messages + sample.bad_x_messages > 0;

    Cell& c = cells_[static_cast<std::size_t>(size_range_of(sample.plan.n))][static_cast<std::size_t>(
        sample.yield_index)][static_cast<std::size_t>(index_of(sample.level))];
    if (c.compared == 0 || error > c.largest_error) {
        c.largest_error = error;
        c.worst = sample;
    }
    const long double relative_error = relative_error_of(sample);
    if (c.compared == 0 || relative_error > c.largest_relative_error) {
        c.largest_relative_error = relative_error;
        c.worst_relative = sample;
    }
    ++c.compared;
    if (comparison.differs) ++c.differing;
    if (comparison.near_boundary) ++c.near_boundary;
    if (with_message) ++c.with_message;
    c.most_units_off = std::max(c.most_units_off, std::llabs(comparison.units_off));

    long double& by_size = largest_error_by_size_[sample.plan.n];
    by_size = std::max(by_size, error);
    if (comparison.differs && (smallest_size_differing_ == 0 || sample.plan.n < smallest_size_differing_)) {
        smallest_size_differing_ = sample.plan.n;
    }
    if (with_message) message_sites_.push_back({sample, comparison.differs});

    if (sample.exact_by_bisection) ++oracle_by_bisection_;
    if (std::isnan(sample.second_opinion)) {
        ++second_opinion_missing_;
    } else {
        const long double disagreement =
            std::fabs(static_cast<long double>(sample.second_opinion) - sample.exact);
        largest_oracle_disagreement_ = std::max(largest_oracle_disagreement_, disagreement);
    }

    // Samples of one plan and yield fraction arrive one after the other.
    if (!worst_per_plan_.empty()) {
        Sample& last = worst_per_plan_.back();
        if (last.plan.n == sample.plan.n && last.plan.ac == sample.plan.ac &&
            last.yield_index == sample.yield_index) {
            if (error > error_of(last)) last = sample;
            return;
        }
    }
    worst_per_plan_.push_back(sample);
}

void AccuracyTally::add_oracle_failure(const Plan& plan, Level level) {
    oracle_failures_.emplace_back(plan, level);
}

Cell AccuracyTally::pooled(int size_range, int yield_index, int level_index) const {
    Cell total;
    for (int r = 0; r < SIZE_RANGE_COUNT; ++r) {
        if (size_range >= 0 && r != size_range) continue;
        for (int y = 0; y < YIELD_COUNT; ++y) {
            if (yield_index >= 0 && y != yield_index) continue;
            for (int l = 0; l < LEVEL_COUNT; ++l) {
                if (level_index >= 0 && l != level_index) continue;
                merge_into(total, cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(y)]
                                        [static_cast<std::size_t>(l)]);
            }
        }
    }
    return total;
}

Cell AccuracyTally::pooled_ranges(int first_range, int last_range) const {
    Cell total;
    for (int r = first_range; r <= last_range; ++r)
        merge_into(total, pooled(r, -1, -1));
    return total;
}

std::vector<Sample> AccuracyTally::worst_samples(std::size_t count) const {
    std::vector<Sample> sorted = worst_per_plan_;
    const std::size_t kept = std::min(count, sorted.size());
    std::partial_sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(kept), sorted.end(),
                      [](const Sample& x, const Sample& y) { return error_of(x) > error_of(y); });
    sorted.resize(kept);
    return sorted;
}

}  // namespace varnoke::accuracy
