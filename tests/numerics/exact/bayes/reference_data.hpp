// The rows of a tab-separated table of numbers with a header line, as the
// generator scripts in data/ write them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef BAYES_DATA_DIR
#error "BAYES_DATA_DIR must name tests/numerics/exact/bayes/data"
#endif

namespace varnoke::exact::testing {

inline std::vector<std::vector<double>> read_table(const std::string& name) {
    std::ifstream file(std::string(BAYES_DATA_DIR) + "/" + name);
    EXPECT_TRUE(file) << name;
    std::vector<std::vector<double>> rows;
    std::string line;
    std::getline(file, line);  // the header
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (std::string field; std::getline(fields, field, '\t');)
            row.push_back(std::strtod(field.c_str(), nullptr));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace varnoke::exact::testing
