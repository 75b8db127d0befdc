// The fixed formats against snprintf with the same C format, over more than
// ten million values a format: the values the program prints, random values
// in and far beyond the printed range, every kind of rounding tie with its
// neighbours one and two units in the last place away, the extremes of the
// double type, negative zero, not-a-number and infinity.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dialogue/fixed_format.hpp"

namespace varnoke::dialogue {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

// Counts the values compared and keeps the first few that differ.
class Comparison {
public:
    explicit Comparison(std::string format) : format_(std::move(format)) {}

    void check_fixed(double value, int width, int precision) {
        char expected[dialogue::FIXED_TEXT_MAX + 1];
        char actual[dialogue::FIXED_TEXT_MAX + 1];
        const int expected_length = std::snprintf(expected, sizeof expected, format_.c_str(), value);
        const char* end = dialogue::append_fixed(actual, value, width, precision);
        record(expected, expected_length, actual, end, [&] {
            char text[64];
            std::snprintf(text, sizeof text, "%a", value);
            return std::string(text);
        });
    }

    void check_integer(long value, int width) {
        char expected[32];
        char actual[dialogue::FIXED_WIDTH_MAX + 24];
        const int expected_length = std::snprintf(expected, sizeof expected, format_.c_str(), value);
        const char* end = dialogue::append_integer(actual, value, width);
        record(expected, expected_length, actual, end, [&] { return std::to_string(value); });
    }

    void report() const {
        std::cout << format_ << ": " << compared_ << " values compared, " << mismatches_ << " differ\n";
        for (const std::string& example : examples_)
            std::cout << "  " << example << '\n';
    }
    std::uint64_t compared() const { return compared_; }
    std::uint64_t mismatches() const { return mismatches_; }

private:
    template <class Describe>
    void record(const char* expected, int expected_length, const char* actual, const char* actual_end,
                Describe describe) {
        ++compared_;
        const auto actual_length = actual_end - actual;
        if (actual_length == expected_length &&
            std::memcmp(expected, actual, static_cast<std::size_t>(expected_length)) == 0)
            return;
        ++mismatches_;
        if (examples_.size() < 12)
            examples_.push_back(describe() + ": snprintf \"" +
                                std::string(expected, static_cast<std::size_t>(expected_length)) +
                                "\", got \"" + std::string(actual, static_cast<std::size_t>(actual_length)) +
                                "\"");
    }

    std::string format_;
    std::uint64_t compared_ = 0;
    std::uint64_t mismatches_ = 0;
    std::vector<std::string> examples_;
};

// One fixed format and the range of the values the program prints with it.
struct FixedCase {
    const char* format;
    int width;
    int precision;
    double printed_low;  // the range the program's values lie in
    double printed_high;
    double wide;  // random values in [-wide, wide] overflow the width
};

// The percentages (0 to 100), the yield fraction (0.75 to 0.99) and the
// yield percentage (75 to 99).
const FixedCase FIXED_CASES[] = {
    {"%7.3lf", 7, 3, 0.0, 100.0, 1e9},
    {"%5.3lf", 5, 3, 0.75, 0.99, 1e5},
    {"%5.1lf", 5, 1, 75.0, 99.0, 1e7},
};

double power_of_ten(int exponent) {
    double result = 1.0;
    for (int i = 0; i < exponent; ++i)
        result *= 10.0;
    return result;
}

// The value and its neighbours up to `ulps` units in the last place away.
template <class Check>
void with_neighbours(double value, int ulps, Check check) {
    check(value);
    double below = value;
    double above = value;
    for (int i = 0; i < ulps; ++i) {
        below = std::nextafter(below, -INF);
        above = std::nextafter(above, INF);
        check(below);
        check(above);
    }
}

class FixedFormatAgainstSnprintf : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedFormatAgainstSnprintf, GivesTheSameBytes) {
    const FixedCase& c = GetParam();
    Comparison comparison(c.format);
    const auto check = [&](double value) { comparison.check_fixed(value, c.width, c.precision); };
    std::mt19937_64 random(20240611);
    const double scale = power_of_ten(c.precision);

    // Values of the kinds the program prints: 100 * ac / n and 100 * rj / n
    // exactly as the program forms them, the yield fractions and percentages
    // that decimal answers give.
    for (int n = 1; n <= 1500; ++n)
        for (int count = 0; count <= n; ++count)
            check(static_cast<double>(count) / static_cast<double>(n) * 100.0);
    for (int thousandths = 700; thousandths <= 1000; ++thousandths) {
        char answer[16];
        std::snprintf(answer, sizeof answer, "0.%03d", thousandths);
        const double fraction = std::strtod(answer, nullptr);
        with_neighbours(fraction, 2, check);
        with_neighbours(100.0 * fraction, 2, check);
    }

    // Random values across the printed range, and across a range wide enough
    // to overflow the width and to reach negative numbers.
    std::uniform_real_distribution<double> printed(c.printed_low - 1.0, c.printed_high + 1.0);
    for (int i = 0; i < 2'000'000; ++i)
        check(printed(random));
    std::uniform_real_distribution<double> wide(-c.wide, c.wide);
    for (int i = 0; i < 1'000'000; ++i)
        check(wide(random));

    // Random bit patterns: every exponent, subnormals, huge values with
    // hundreds of digits; then magnitudes from 1e-12 to 1e18 on a log scale.
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 500'000; ++i) {
        double value;
        const std::uint64_t pattern = bits(random);
        std::memcpy(&value, &pattern, sizeof value);
        check(value);
    }
    std::uniform_real_distribution<double> exponent(-12.0, 18.0);
    std::bernoulli_distribution negative(0.5);
    for (int i = 0; i < 500'000; ++i) {
        const double magnitude = std::pow(10.0, exponent(random));
        check(negative(random) ? -magnitude : magnitude);
    }

    // Near ties: the double nearest to each decimal half-way point
    // (2k + 1) / (2 * 10^precision), correctly rounded by the division, and
    // its neighbours; the half-way points of the printed range first, then
    // random ones up to 10^12.
    const auto near_tie = [&](std::int64_t k) {
        with_neighbours(static_cast<double>(2 * k + 1) / (2.0 * scale), 2, check);
    };
    const auto low_k = static_cast<std::int64_t>(std::floor((c.printed_low - 1.0) * scale));
    const auto high_k = static_cast<std::int64_t>(std::ceil((c.printed_high + 1.0) * scale));
    constexpr std::int64_t near_tie_count = 900'000;
    std::int64_t near_ties = 0;
    for (std::int64_t k = low_k; k <= high_k && near_ties < near_tie_count / 2; ++k, ++near_ties)
        near_tie(k);
    std::uniform_int_distribution<std::int64_t> any_k(-static_cast<std::int64_t>(1e12 * scale),
                                                      static_cast<std::int64_t>(1e12 * scale));
    for (; near_ties < near_tie_count; ++near_ties)
        near_tie(any_k(random));

    // Exact ties: with this precision a double ends exactly on a half-way
    // digit when it is an odd multiple of 2^-(precision + 1). Both sides
    // must round these half to even, and their neighbours away from the tie.
    const double tie_unit = std::ldexp(1.0, -(c.precision + 1));
    for (std::int64_t m = -250'001; m <= 250'001; m += 2)
        with_neighbours(static_cast<double>(m) * tie_unit, 1, check);
    std::uniform_int_distribution<std::int64_t> any_m(-(std::int64_t{1} << 52), std::int64_t{1} << 52);
    for (int i = 0; i < 250'000; ++i)
        with_neighbours(static_cast<double>(any_m(random) | 1) * tie_unit, 1, check);

    // The extremes: the largest and smallest magnitudes, the values where
    // the text grows past the width, and the smallest that round away from
    // zero; negative zero, not-a-number of both signs, infinity; where the
    // digits switch from integer arithmetic to to_chars, and where the
    // integer arithmetic stops looking at the bits.
    const double fits = power_of_ten(c.width - c.precision - 1) - 0.5 / scale;  // e.g. 999.9995
    const double smallest_shown = 0.5 / scale;                                  // e.g. 0.0005
    for (const double value :
         {0.0, -0.0, INF, -INF, NAN_VALUE, -NAN_VALUE, std::numeric_limits<double>::max(),
          std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(), fits, smallest_shown,
          c.printed_low, c.printed_high, 1.0, 100.0, std::ldexp(1.0, 52), 1e18 / scale,
          std::ldexp(1.0, -75)}) {
        with_neighbours(value, 3, check);
        with_neighbours(-value, 3, check);
    }

    comparison.report();
    EXPECT_EQ(comparison.mismatches(), 0u);
    EXPECT_GE(comparison.compared(), 10'000'000u);  // the differential test's promised coverage
}

INSTANTIATE_TEST_SUITE_P(Formats, FixedFormatAgainstSnprintf, ::testing::ValuesIn(FIXED_CASES),
                         [](const ::testing::TestParamInfo<FixedCase>& format) {
                             return "width" + std::to_string(format.param.width) + "_precision" +
                                    std::to_string(format.param.precision);
                         });

// Both integer formats: "%7ld" for the echoed counts, "%ld" for the
// defaults in the questions.
struct IntegerCase {
    const char* format;
    int width;
};

const IntegerCase INTEGER_CASES[] = {{"%7ld", 7}, {"%ld", 0}};

class IntegerFormatAgainstSnprintf : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerFormatAgainstSnprintf, GivesTheSameBytes) {
    const IntegerCase& c = GetParam();
    Comparison comparison(c.format);
    const auto check = [&](long value) { comparison.check_integer(value, c.width); };
    std::mt19937_64 random(20240612);

    // Every value around zero, where the padding changes with each digit.
    for (long value = -1'000'000; value <= 1'000'000; ++value)
        check(value);
    // The range of the program's counts and its negatives.
    std::uniform_int_distribution<long> counts(std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max());
    for (int i = 0; i < 3'000'000; ++i)
        check(counts(random));
    // Every magnitude of a long: a random number of significant bits.
    std::uniform_int_distribution<int> bit_count(0, 63);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::bernoulli_distribution negative(0.5);
    for (int i = 0; i < 5'000'000; ++i) {
        const int kept = bit_count(random);
        const std::uint64_t magnitude = kept == 0 ? 0 : bits(random) >> (64 - kept);
        const auto value = static_cast<long>(magnitude);
        check(negative(random) ? -value : value);
    }
    // The edges: the limits of long and of 32 bits, and each power of ten
    // with its neighbours.
    for (const long value :
         {std::numeric_limits<long>::min(), std::numeric_limits<long>::max(),
          long{std::numeric_limits<std::int32_t>::min()}, long{std::numeric_limits<std::int32_t>::max()}}) {
        for (long step = -2; step <= 2; ++step) {
            if ((step < 0 && value == std::numeric_limits<long>::min()) ||
                (step > 0 && value == std::numeric_limits<long>::max()))
                check(value);
            else
                check(value + step);
        }
    }
    for (long power = 1;; power *= 10) {
        for (long step = -1; step <= 1; ++step) {
            check(power + step);
            check(-(power + step));
        }
        if (power > std::numeric_limits<long>::max() / 10) break;  // 10^18, the last power
    }

    comparison.report();
    EXPECT_EQ(comparison.mismatches(), 0u);
    EXPECT_GE(comparison.compared(), 10'000'000u);
}

INSTANTIATE_TEST_SUITE_P(Formats, IntegerFormatAgainstSnprintf, ::testing::ValuesIn(INTEGER_CASES),
                         [](const ::testing::TestParamInfo<IntegerCase>& format) {
                             return "width" + std::to_string(format.param.width);
                         });

std::string as_text(const char* first, const char* last) {
    return std::string(first, static_cast<std::size_t>(last - first));
}

// Hand-checked texts, so that a fault shared by both sides cannot hide.
TEST(FixedFormat, WritesTheTextsOfTheCFormat) {
    struct Case {
        double value;
        int width;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {0.0625, 7, 3, "  0.062"},     // exact tie: to the even digit
        {0.1875, 7, 3, "  0.188"},     // exact tie: to the even digit
        {0.0005, 7, 3, "  0.001"},     // the double lies above the half-way point
        {1.0005, 7, 3, "  1.000"},     // the double lies below it
        {-0.0, 7, 3, " -0.000"},       // the sign of zero stays
        {-0.0001, 5, 3, "-0.000"},     // a negative value that rounds to zero
        {999.9995, 7, 3, "1000.000"},  // grows past the width, never cut
        {0.95, 5, 3, "0.950"},        {0.25, 5, 1, "  0.2"},        {0.75, 5, 1, "  0.8"},
        {99.0, 5, 1, " 99.0"},        {NAN_VALUE, 7, 3, "    nan"}, {-NAN_VALUE, 7, 3, "   -nan"},
        {-INF, 5, 1, " -inf"},
    };
    for (const Case& c : cases) {
        char text[dialogue::FIXED_TEXT_MAX];
        const char* end = dialogue::append_fixed(text, c.value, c.width, c.precision);
        EXPECT_EQ(as_text(text, end), c.text) << c.value;
    }
    char text[32];
    EXPECT_EQ(as_text(text, dialogue::append_integer(text, 100, 7)), "    100");
    EXPECT_EQ(as_text(text, dialogue::append_integer(text, 2147483647, 7)), "2147483647");
    EXPECT_EQ(as_text(text, dialogue::append_integer(text, std::numeric_limits<long>::min(), 0)),
              "-9223372036854775808");
}

}  // namespace
}  // namespace varnoke::dialogue
