// /api/curve-csv: what `curve --csv` prints for curve's parameters, as
// {"csv": "...", "file": "oc-table.csv"}, for the page's "Download CSV".
#pragma once

#include "plan/serve/api_endpoint.hpp"

namespace varnoke::plan {

ApiEndpoint curve_csv_endpoint();

}  // namespace varnoke::plan
