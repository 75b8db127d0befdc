// The rows of the special plans' tables: the --at list as given, or the
// grid with each level's row after the grid rows of lower or equal percent.
#include "plan/commands/quality_rows.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace varnoke::plan {
namespace {

std::vector<QualityRow> rows_of(const std::vector<double>& at, const PercentAxis& axis,
                                std::vector<QualityRow> levels) {
    std::vector<QualityRow> rows;
    for_each_quality_row(at, axis, std::move(levels), [&](const QualityRow& row) { rows.push_back(row); });
    return rows;
}

TEST(QualityRows, GridWithTheLevelsInPlace) {
    const PercentAxis axis{2.0, 1.0, 2};  // 0, 0.25, ..., 2
    const std::vector<QualityRow> rows = rows_of({}, axis, {{1.6, "UQL"}, {0.25, "AQL"}, {0.8, "IQL"}});
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].percent, 0.0);
    EXPECT_EQ(rows[1].percent, 0.25);
    EXPECT_EQ(rows[1].level, "");  // the grid row first, then a level of the same percent
    EXPECT_EQ(rows[2].level, "AQL");
    EXPECT_EQ(rows[5].level, "IQL");
    EXPECT_EQ(rows[5].percent, 0.8);
    EXPECT_EQ(rows[9].level, "UQL");
    EXPECT_EQ(rows.back().percent, 2.0);
}

TEST(QualityRows, TheAtListAsGivenWithoutLevels) {
    const std::vector<QualityRow> rows = rows_of({5.0, 1.0, 5.0}, PercentAxis{2.0, 1.0, 2}, {{1.0, "AQL"}});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].percent, 5.0);
    EXPECT_EQ(rows[1].percent, 1.0);
    EXPECT_EQ(rows[1].level, "");
}

}  // namespace
}  // namespace varnoke::plan
