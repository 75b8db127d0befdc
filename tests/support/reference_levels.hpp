// The reference plan levels of tests/data/reference_levels.tsv, as the tests
// read them. The file is written by the accuracy tool (see its header line);
// the path comes from the build as VARNOKE_REFERENCE_LEVELS.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnoke::testing {

struct ReferenceLevels {
    std::int32_t n;
    std::int32_t ac;
    double yield_fraction;
    std::array<long double, 3> exact;    // AQL, IQL, UQL in percent
    std::array<std::string, 3> printed;  // as "%7.3lf" prints them, without leading blanks
};

inline std::vector<ReferenceLevels> read_reference_levels(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<ReferenceLevels> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("n\t", 0) == 0) continue;
        std::istringstream fields(line);
        ReferenceLevels row{};
        long n = 0;
        long ac = 0;
        fields >> n >> ac >> row.yield_fraction;
        row.n = static_cast<std::int32_t>(n);
        row.ac = static_cast<std::int32_t>(ac);
        for (long double& exact : row.exact)
            fields >> exact;
        for (std::string& printed : row.printed)
            fields >> printed;
        if (!fields) throw std::runtime_error("bad line in " + path + ": " + line);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace varnoke::testing
