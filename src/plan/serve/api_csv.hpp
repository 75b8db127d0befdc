// /api/curve-csv: what `curve --csv` prints for curve's parameters, as
// {"csv": "...", "file": "oc-table.csv"}, for the page's "Download CSV".
// Likewise /api/<command>-csv with the command's parameters for what its
// --csv prints: sequential-design (the numbers by n), sequential-curve,
// chain, skiplot, csp, csp-design (the table of f and i), scheme-oc
// (`standard --scheme-oc --csv`), bayes-plan, bayes-infer, bayes-lot,
// bayes-assess and variables-curve.
#pragma once

#include <vector>

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

ApiEndpoint curve_csv_endpoint();
void add_command_csv_endpoints(std::vector<ApiEndpoint>& endpoints);

}  // namespace varnoke::plan
