// What varnoke's numerics said while a command computed its levels: each
// message of the incomplete beta function as one line, "UQL of n=100000,
// ac=40000: <text>", repeats of the same text within one level counted
// ("(3 times)"). The command line prints them on standard error; the JSON
// documents carry them as "notes".
#pragma once

#include <string>
#include <vector>

namespace varnoke::plan {

using NumericsNotes = std::vector<std::string>;

}  // namespace varnoke::plan
