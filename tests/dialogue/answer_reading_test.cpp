// Reading answers: the line rules of read_answer and read_console_line, and
// the four conversions, each driven from an in-memory stream.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "dialogue/answer_reading.hpp"
#include "support/memory_streams.hpp"

namespace varnoke::dialogue {
namespace {

using testing::InputBytes;
using testing::OutputText;
using namespace std::string_literals;  // NUL bytes inside answer texts

constexpr std::int32_t INT32_HIGHEST = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t INT32_LOWEST = std::numeric_limits<std::int32_t>::min();
constexpr double INF = std::numeric_limits<double>::infinity();

// Answers that come from `input`, as from a batch input file.
struct BatchAnswers {
    explicit BatchAnswers(std::string bytes) : input(std::move(bytes)) {}
    InputBytes input;
    InputBytes console_in{""};
    OutputText console_out;
    dialogue::Console console{console_in.stream(), console_out.stream()};
    dialogue::AnswerSource answers{console, input.stream()};
};

// ---- the conversions, through read_answer -------------------------------

struct IntegerCase {
    std::string line;
    std::int32_t expected;  // the target starts at 55
};

TEST(ReadAnswer, IntegerConversion) {
    const IntegerCase cases[] = {
        {"42\n", 42},
        {"  -17 rest\n", -17},
        {"+8\n", 8},
        {"\t9\n", 9},    // a tab is not an empty answer
        {"12.7\n", 12},  // the number prefix only
        {"1e3\n", 1},
        {"0x1A\n", 0},  // decimal only
        {"007\n", 7},
        {"2147483647\n", INT32_HIGHEST},
        {"2147483648\n", INT32_HIGHEST},  // saturates to 32 bits
        {"99999999999\n", INT32_HIGHEST},
        {"-2147483648\n", INT32_LOWEST},
        {"-99999999999\n", INT32_LOWEST},
        {"999999999999999999999999\n", INT32_HIGHEST},
        {"abc\n", 55},  // no number: unchanged
        {"- 5\n", 55},
        {"   \n", 55},
        {"\n", 55},  // empty answers
        {"\r\n", 55},
        {"5\0"s
         "7\n",
         5},  // a NUL byte ends the text
        {"\0"s
         "7\n",
         55},
        {"12", 12},  // no line end at the end of input
    };
    for (const IntegerCase& c : cases) {
        BatchAnswers source(c.line);
        std::int32_t target = 55;
        EXPECT_TRUE(dialogue::read_answer(source.answers, target));
        EXPECT_EQ(target, c.expected) << "line \"" << c.line << '"';
    }
}

struct RealCase {
    std::string line;
    double expected;  // the target starts at 0.5
};

TEST(ReadAnswer, RealConversion) {
    const RealCase cases[] = {
        {"0.9\n", 0.9},
        {"  .85\n", 0.85},
        {"0.9x\n", 0.9},
        {"95\n", 95.0},
        {"1e-1\n", 0.1},
        {"-.5e1\n", -5.0},
        {"0x1p-2\n", 0.25},  // as strtod reads it
        {"1e999\n", INF},
        {"inf\n", INF},
        {"-Infinity\n", -INF},
        {"nan\n", 0.5},  // not a number: unchanged
        {"-nan\n", 0.5},
        {"NAN(1)\n", 0.5},
        {"x0.9\n", 0.5},
        {".\n", 0.5},
        {"\n", 0.5},
        {"0.8\0"s
         "1\n",
         0.8},
    };
    for (const RealCase& c : cases) {
        BatchAnswers source(c.line);
        double target = 0.5;
        EXPECT_TRUE(dialogue::read_answer(source.answers, target));
        EXPECT_EQ(target, c.expected) << "line \"" << c.line << '"';
    }
}

struct WordCase {
    std::string line;
    const char* expected;  // the target starts as "old"
};

TEST(ReadAnswer, WordConversion) {
    const WordCase cases[] = {
        {"plans.dat\n", "plans.dat"},
        {"  two words\n", "two"},
        {"a\tb\n", "a"},
        {"x\r\n", "x"},
        {"abcdefghijklmnopqrstuvwxyz\n", "abcdefghijkl"},  // what the buffer holds
        {"   \n", "old"},
        {"\n", "old"},
        {"\0"s
         "abc\n",
         "old"},
        {"ab\0"s
         "cd\n",
         "ab"},
    };
    for (const WordCase& c : cases) {
        BatchAnswers source(c.line);
        char target[13] = "old";
        EXPECT_TRUE(dialogue::read_answer(source.answers, std::span<char>(target)));
        EXPECT_STREQ(target, c.expected) << "line \"" << c.line << '"';
    }
}

struct CharacterCase {
    std::string line;
    char expected;  // the target starts as 'y'
};

TEST(ReadAnswer, CharacterConversion) {
    const CharacterCase cases[] = {
        {"n\n", 'n'},
        {"No\n", 'N'},
        {" n\n", ' '},  // a blank is the answer
        {"\tn\n", '\t'},
        {"\n", 'y'},
        {"\r\n", 'y'},
        {"\0"s
         "n\n",
         'y'},
        {"n", 'n'},
    };
    for (const CharacterCase& c : cases) {
        BatchAnswers source(c.line);
        char target = 'y';
        EXPECT_TRUE(dialogue::read_answer(source.answers, target));
        EXPECT_EQ(target, c.expected) << "line \"" << c.line << '"';
    }
}

// ---- lines ----------------------------------------------------------------

struct SplitCase {
    std::size_t length;       // characters before the line end
    std::string first_line;   // what the first read leaves in `line`
    std::string second_line;  // and the second
};

TEST(ReadAnswer, LongLinesAreSplitAfter79Characters) {
    const std::string x78(78, 'x');
    const SplitCase cases[] = {
        {78, x78 + "\n", "next\n"},  // fits with its line end
        {79, x78 + "x", "\n"},       // the line end is the next, empty answer
        {80, x78 + "x", "x\n"},      // the last character is the next answer
    };
    for (const SplitCase& c : cases) {
        BatchAnswers source(std::string(c.length, 'x') + "\nnext\n");
        char target = '\0';
        ASSERT_TRUE(dialogue::read_answer(source.answers, target));
        EXPECT_EQ(source.answers.line, c.first_line) << "length " << c.length;
        ASSERT_TRUE(dialogue::read_answer(source.answers, target));
        EXPECT_EQ(source.answers.line, c.second_line) << "length " << c.length;
    }
}

TEST(ReadAnswer, AVeryLongLineIsReadIn79CharacterAnswers) {
    const std::size_t length = 1'000'000;
    BatchAnswers source(std::string(length, '7') + "\n");
    std::int32_t target = 0;
    std::size_t answers = 0;
    std::size_t characters = 0;
    while (dialogue::read_answer(source.answers, target)) {
        ++answers;
        characters += std::strlen(source.answers.line);
        EXPECT_LE(std::strlen(source.answers.line), 79u);
    }
    EXPECT_EQ(characters, length + 1);
    EXPECT_EQ(answers, (length + 1 + 78) / 79);
    EXPECT_EQ(target, INT32_HIGHEST);
}

TEST(ReadAnswer, ReportsTheEndOfTheStreamAndLeavesTheTarget) {
    BatchAnswers source("3\n4");  // the last line has no line end
    std::int32_t target = 0;
    ASSERT_TRUE(dialogue::read_answer(source.answers, target));
    EXPECT_EQ(target, 3);
    ASSERT_TRUE(dialogue::read_answer(source.answers, target));
    EXPECT_EQ(target, 4);
    EXPECT_FALSE(dialogue::read_answer(source.answers, target));
    EXPECT_EQ(target, 4);
    EXPECT_FALSE(dialogue::read_answer(source.answers, target));
}

struct ConsoleLineCase {
    std::string input;
    std::string first;   // `line` after the first read
    std::string second;  // after the second read, or "<end>" when there is none
};

TEST(ReadConsoleLine, KeepsTheFirst255CharactersAndDropsTheRest) {
    const ConsoleLineCase cases[] = {
        {"K\nB\n", "K", "B"},
        {"\nB\n", "", "B"},
        {"b\r\n", "b\r", "<end>"},
        {"abc", "abc", "<end>"},
        {std::string(255, 'a') + "\nB\n", std::string(255, 'a'), "B"},
        {std::string(300, 'a') + "zzz\nB\n", std::string(255, 'a'), "B"},
        {std::string(1'000'000, 'a') + "\nB\n", std::string(255, 'a'), "B"},
        {"5\0"s
         "7\nB\n",
         "5", "B"},
    };
    for (const ConsoleLineCase& c : cases) {
        InputBytes console_in(c.input);
        OutputText console_out;
        dialogue::Console console(console_in.stream(), console_out.stream());
        ASSERT_TRUE(dialogue::read_console_line(console));
        EXPECT_EQ(std::string(console.line), c.first);
        const bool more = dialogue::read_console_line(console);
        EXPECT_EQ(more ? std::string(console.line) : "<end>", c.second);
        EXPECT_FALSE(dialogue::read_console_line(console));
    }
}

// ---- the conversions against the C library's own ---------------------------

// Answer texts built from the pieces that decide a conversion: blanks, signs,
// digit runs of every length (past the short paths' 18 digits and past
// what a long holds), points, exponents with and without digits, and the
// spellings that only the C library takes (hexadecimal, infinity,
// not-a-number), then anything after them.
std::string random_answer_text(std::uint64_t& state) {
    auto next = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % bound;
    };
    static const char* const pieces[] = {" ",        "\t",  "-",      "+",  ".",  "e",  "E",  "e-",
                                         "e+",       "0",   "00",     "0x", "0X", "1f", "p3", "inf",
                                         "INFINITY", "nan", "nan(1)", "x",  "\v", ",",  "\r"};
    std::string text;
    const std::uint64_t parts = 1 + next(6);
    for (std::uint64_t i = 0; i < parts; ++i) {
        if (next(2) == 0) {
            const std::uint64_t digits = 1 + (next(4) == 0 ? next(30) : next(6));
            for (std::uint64_t d = 0; d < digits; ++d)
                text.push_back(static_cast<char>('0' + next(10)));
        } else {
            text += pieces[next(sizeof pieces / sizeof pieces[0])];
        }
    }
    return text;
}

TEST(Conversions, AgreeWithStrtolAndStrtodOnAMillionAnswerTexts) {
    std::uint64_t state = 20261223;
    int integer_differences = 0;
    int real_differences = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const std::string text = random_answer_text(state);
        char* end = nullptr;
        const long expected_long = std::strtol(text.c_str(), &end, 10);
        const bool integer_found = end != text.c_str();
        std::int32_t integer = 55;
        const bool integer_converted = dialogue::convert_integer(text.c_str(), integer);
        const auto saturated = static_cast<std::int32_t>(expected_long < INT32_LOWEST    ? INT32_LOWEST
                                                         : expected_long > INT32_HIGHEST ? INT32_HIGHEST
                                                                                         : expected_long);
        if (integer_converted != integer_found || (integer_found && integer != saturated)) {
            if (++integer_differences <= 5) ADD_FAILURE() << "integer from \"" << text << '"';
        }

        const double expected_real = std::strtod(text.c_str(), &end);
        const bool real_found = end != text.c_str() && !std::isnan(expected_real);
        double real = 55.0;
        const bool real_converted = dialogue::convert_real(text.c_str(), real);
        // Bit for bit: the sign of zero included.
        if (real_converted != real_found ||
            (real_found && std::memcmp(&real, &expected_real, sizeof real) != 0)) {
            if (++real_differences <= 5) ADD_FAILURE() << "real from \"" << text << '"';
        }
    }
    EXPECT_EQ(integer_differences, 0);
    EXPECT_EQ(real_differences, 0);
}

TEST(Conversions, DecimalFractionsNextToRoundingTiesAgreeWithStrtod) {
    // Yield fractions and other decimals with many digits, near the halfway
    // points between doubles, where a conversion that is not correctly
    // rounded goes wrong.
    std::uint64_t state = 7;
    int differences = 0;
    for (int i = 0; i < 200'000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double value = 0.5 + static_cast<double>(state >> 11) * 0x1p-54;
        double next_up = std::nextafter(value, 2.0);
        char text[64];
        // The exact midpoint between value and the next double, to 25 digits.
        std::snprintf(text, sizeof text, "%.25Lf", (static_cast<long double>(value) + next_up) / 2);
        const double expected = std::strtod(text, nullptr);
        double real = 0.0;
        ASSERT_TRUE(dialogue::convert_real(text, real));
        if (real != expected && ++differences <= 5) ADD_FAILURE() << text;
    }
    EXPECT_EQ(differences, 0);
}

// ---- the question is visible before the program waits ----------------------

TEST(QuestionVisibility, ConsoleReadsFlushTheQuestionFirst) {
    InputBytes console_in("K\n12\n");
    OutputText console_out;
    dialogue::Console console(console_in.stream(), console_out.stream());
    dialogue::AnswerSource answers(console);

    console.print("first ? ");
    ASSERT_TRUE(dialogue::read_console_line(console));
    EXPECT_EQ(console_out.flushed_text(), "first ? ");

    console.print("second ? ");
    std::int32_t target = 0;
    ASSERT_TRUE(dialogue::read_answer(answers, target));
    EXPECT_EQ(console_out.flushed_text(), "first ? second ? ");
}

TEST(QuestionVisibility, BatchFileReadsDoNotFlush) {
    BatchAnswers source("12\n");
    source.console.print("question ? ");
    std::int32_t target = 0;
    ASSERT_TRUE(dialogue::read_answer(source.answers, target));
    EXPECT_EQ(source.console_out.flushed_text(), "");
    source.console.flush();
    EXPECT_EQ(source.console_out.flushed_text(), "question ? ");
}

}  // namespace
}  // namespace varnoke::dialogue
