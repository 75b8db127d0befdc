// A sampling fraction as the standards write it: 1/4, 1/200 when it is one
// over a whole number, else its decimal (0.3).
#pragma once

#include <string>

namespace varnoke::plan {

std::string fraction_text(double f);

}  // namespace varnoke::plan
