// The measurements of a lot as a file holds them: one number per line, or
// with --column a CSV file, whose column is named (the first line is then
// the header) or numbered from 1 (a first line whose field there is not a
// number is the header). Blank lines are skipped. Numbers are decimal with
// an optional sign, point and exponent, with blanks around them; anything
// else on the line, NaN, infinity and hexadecimal are refused, naming the
// line and the text. A UTF-8 byte-order mark at the start is skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnoke::plan {

// The most measurements a lot may hold: the largest sample by variables.
constexpr std::size_t MAX_MEASUREMENTS = 100'000;

// The parameter every refusal of the measurements names ("data", the API's
// parameter; the command line names the file instead).
inline constexpr const char* MEASUREMENTS_PARAMETER = "data";

// The values of `text`, or refuse(MEASUREMENTS_PARAMETER, source, "line 3:
// ..."), or refuse("column", ...) for a column that is not there; at least
// 2 values, at most MAX_MEASUREMENTS. `source`, the value of the refusals,
// names the file ("lot.txt", "standard input"); empty, the text itself
// (the API's parameter).
std::vector<double> read_measurements(std::string_view text, const std::optional<std::string>& column,
                                      const std::string& source);

}  // namespace varnoke::plan
