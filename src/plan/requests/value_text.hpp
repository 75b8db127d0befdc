// Numbers as the user types them. Counts are plain decimal digits, leading
// zeros included (050 is 50, 08 is 8), never a C prefix; real numbers are
// decimal with an optional exponent, never hexadecimal, infinite or NaN; a
// percentage may end in a percent sign (1%, 1 %). Each failure names the
// parameter and echoes the value as typed, and says the same in the
// classroom page's words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnoke::plan {

// The largest count accepted anywhere (sample sizes, acceptance numbers, lot
// sizes): far beyond any inspection, small enough that sums of counts stay
// exact, and within the exact numerics' largest lot.
constexpr std::int64_t MAX_COUNT = 1'000'000'000;

// A count 0 ... MAX_COUNT, or refuse(parameter, text, ...). `what` names the
// count in the message ("sample size", "lot size").
std::int64_t read_count(std::string_view text, const std::string& parameter, const std::string& what);

// A finite decimal number, or refuse(parameter, text, ...).
double read_real(std::string_view text, const std::string& parameter);

// A number in percent: read_real() of the text less a percent sign at its end.
double read_percent_value(std::string_view text, const std::string& parameter);

// Whether the text ends in a percent sign (blanks after it aside).
bool has_percent_sign(std::string_view text);

// A comma-separated list of percentages, each as read_percent_value; no empty items.
std::vector<double> read_percent_list(std::string_view text, const std::string& parameter);

// A quality in percent strictly between 0 and 100, or refuse().
double read_percent(std::string_view text, const std::string& parameter);

// A number as a message shows it: at most 10 significant digits, no
// trailing zeros (1, 0.05, 1.5e-05).
std::string number_text(double value);

// Refuses an empty value: options may not be given empty.
void require_value(std::string_view text, const std::string& parameter);

}  // namespace varnoke::plan
