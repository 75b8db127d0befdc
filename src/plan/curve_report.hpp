// The standard output of the curve command: the plans' quality levels and
// their OC table, as aligned text or as CSV.
#pragma once

#include <cstdio>
#include <vector>

#include "plan/oc_table.hpp"
#include "plan/plan.hpp"

namespace varnoke::plan {

// One line per plan with its AQL, IQL and UQL, each printed with "%7.3lf" as
// the main program prints them, under a heading that names the yield fraction
// of the AQL and the rejection fraction of the UQL (once when they agree).
void print_level_table(std::FILE* out, const std::vector<Plan>& plans,
                       const std::vector<QualityLevels>& levels, double acceptance_yield,
                       double rejection_yield);

// The OC table as aligned columns: percent, one probability column per plan,
// and the name of the level on a level row.
void print_oc_table(std::FILE* out, const std::vector<Plan>& plans, const std::vector<OcRow>& rows);

// The OC table as CSV (fields with blanks or commas in double quotes, lines
// ended by a line feed): a header line, then one record per row with
// the values in full ("%.12g").
void print_oc_csv(std::FILE* out, const std::vector<Plan>& plans, const std::vector<OcRow>& rows);

}  // namespace varnoke::plan
