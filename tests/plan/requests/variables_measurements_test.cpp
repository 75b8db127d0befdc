// The measurements of a lot as files hold them: the numbers read from each
// form, and every kind of bad data refused with a message that names the
// line and the text.
#include "plan/requests/variables_measurements.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/requests/request_error.hpp"

namespace varnoke::plan {
namespace {

Checked<std::vector<double>> read(const std::string& text, std::optional<std::string> column = std::nullopt) {
    return checked([&] { return read_measurements(text, column, "lot.txt"); });
}

TEST(Measurements, AreReadFromEveryForm) {
    const struct {
        std::string text;
        std::optional<std::string> column;
        std::vector<double> values;
    } cases[] = {
        {"1.5\n2.5\n", std::nullopt, {1.5, 2.5}},
        {"1.5\n2.5", std::nullopt, {1.5, 2.5}},        // no line end at the end
        {"1.5\r\n2.5\r\n", std::nullopt, {1.5, 2.5}},  // CR LF
        {"\xEF\xBB\xBF"
         "1.5\n2.5\n",
         std::nullopt,
         {1.5, 2.5}},                                              // a byte-order mark
        {"\n  1.5 \n\n\t-2.5e1\n\n", std::nullopt, {1.5, -25.0}},  // blanks around, blank lines
        {"+3\n.5\n4.\n", std::nullopt, {3.0, 0.5, 4.0}},
        {"id,diameter\na,10.1\nb,10.3\n", "diameter", {10.1, 10.3}},
        {"id, diameter \na, 10.1\nb,10.3\n", "diameter", {10.1, 10.3}},  // names and fields trimmed
        {"\"id\",\"dia, mm\"\n\"a\",\"10.1\"\n\"b\",10.3\n", "dia, mm", {10.1, 10.3}},  // quoted
        {"id,diameter\na,10.1\nb,10.3\n", "2", {10.1, 10.3}},  // numbered: a header is seen and skipped
        {"1,10.1\n2,10.3\n", "2", {10.1, 10.3}},               // numbered, no header
        {"1,10.1\n2,10.3\n", "1", {1.0, 2.0}},
        {"x,y\n1,2,3\n4,5\n", "y", {2.0, 5.0}},  // rows may have more fields
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto values = read(c.text, c.column);
        ASSERT_TRUE(std::holds_alternative<std::vector<double>>(values))
            << std::get<RequestError>(values).problem;
        EXPECT_EQ(std::get<std::vector<double>>(values), c.values);
    }
}

TEST(Measurements, RefuseBadDataNamingTheLineAndTheText) {
    const struct {
        std::string text;
        std::optional<std::string> column;
        std::string parameter;
        std::string problem;
    } cases[] = {
        {"", std::nullopt, "data", "holds no measurements"},
        {"\n \n\t\n", std::nullopt, "data", "holds no measurements"},
        {"12.5\n", std::nullopt, "data", "holds 1 measurement; a lot needs at least 2"},
        {"1\nabc\n3\n", std::nullopt, "data", "line 2: \"abc\" is not a number"},
        {"1\n2\n12.5 mm\n", std::nullopt, "data", "line 3: \"12.5 mm\" is not a number"},
        {"1\n12.5x\n", std::nullopt, "data", "line 2: \"12.5x\" is not a number"},
        {"1\nnan\n", std::nullopt, "data",
         "line 2: \"nan\" is not a number (NaN and infinity are not measurements)"},
        {"1\n-Infinity\n", std::nullopt, "data", "line 2: \"-Infinity\" is not a number (NaN and infinity"},
        {"1\ninf\n", std::nullopt, "data", "line 2: \"inf\" is not a number (NaN and infinity"},
        {"1\n1e999\n", std::nullopt, "data", "line 2: \"1e999\" is out of range"},
        {"1\n0x1p3\n", std::nullopt, "data", "line 2: \"0x1p3\" is not a number"},
        {"1\n1.2.3\n", std::nullopt, "data", "line 2: \"1.2.3\" is not a number"},
        {"1\n--2\n", std::nullopt, "data", "line 2: \"--2\" is not a number"},
        {"1\n\n\n4,5\n", std::nullopt, "data", "line 4: \"4,5\" is not a number (a CSV file needs --column)"},
        {"1\n\x1b[31m\n", std::nullopt, "data",
         "line 2: \"?[31m\" is not a number"},  // control bytes shown as ?
        {"a,b\n1,2\n3\n", "b", "data", "line 3: has 1 field, no column \"b\""},
        {"a,b\n1,2\n3,\n", "b", "data", "line 3: the field of column \"b\" is empty"},
        {"a,b\n1,2\n3,x\n", "b", "data", "line 3: \"x\" is not a number"},
        {"a,b\n1,2\n", "c", "column", "the first line names no such column (it names \"a\", \"b\")"},
        {"1,2\n3,4\n", "3", "data", "line 1: has 2 fields, no column 3"},
        {"1,2\n3,4\n", "0", "column", "columns are numbered from 1"},
        {"a,b\n", "a", "data", "holds no measurements"},
        {"1\n2\n", "", "column", "the value is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto values = read(c.text, c.column);
        ASSERT_TRUE(std::holds_alternative<RequestError>(values));
        const RequestError& error = std::get<RequestError>(values);
        EXPECT_EQ(error.parameter, c.parameter);
        EXPECT_NE(error.problem.find(c.problem), std::string::npos) << error.problem;
        if (c.parameter == "data") {
            EXPECT_EQ(error.value, "lot.txt");
        }
    }
}

TEST(Measurements, HoldAtMostTheLargestSample) {
    std::string text;
    for (std::size_t i = 0; i <= MAX_MEASUREMENTS; ++i)
        text += "1\n";
    const auto values = read(text);
    ASSERT_TRUE(std::holds_alternative<RequestError>(values));
    EXPECT_EQ(std::get<RequestError>(values).problem, "holds more than 100000 measurements");
    text.resize(text.size() - 2);
    EXPECT_TRUE(std::holds_alternative<std::vector<double>>(read(text)));
}

}  // namespace
}  // namespace varnoke::plan
