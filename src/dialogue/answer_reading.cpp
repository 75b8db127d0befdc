// Answer lines and their conversions. The conversions follow the standard
// library's strtol and strtod (C locale): leading white space, an optional
// sign, the longest number prefix; the rest of the line is ignored.
#include "answer_reading.hpp"

#include <cctype>
#include <charconv>
#include <cstring>
#include <system_error>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "dialogue/file_identity.hpp"

namespace varnoke::dialogue {

namespace {

bool is_space(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Reads one answer line with the conversion `convert`, as read_answer says.
template <typename Target, typename Convert>
bool read_and_convert(AnswerSource& answers, Target& target, Convert convert) {
    if (!read_answer_line(answers)) return false;
    if (!is_empty_answer(answers.line)) convert(answers.line, target);
    return true;
}

}  // namespace

bool read_answer_line(AnswerSource& answers) {
    // Nobody waits on a batch input file, so only the console is flushed.
    if (answers.from_console()) answers.flush_console();
    return std::fgets(answers.line, ANSWER_LINE_MAX + 1, answers.stream()) != nullptr;
}

AnswerSource::~AnswerSource() {
    if (owns_stream_) std::fclose(stream_);
}

bool AnswerSource::open_batch_file(const char* name) {
    std::FILE* file = open_for_reading(name);
    if (file == nullptr) return false;
    // Try the first character, so that a name that opens but cannot be read
    // counts as not opened.
    const int first = std::getc(file);
    if (first == EOF && std::ferror(file) != 0) {
        std::fclose(file);
        return false;
    }
    std::ungetc(first, file);  // no-op for EOF: an empty file is read as ended
    if (owns_stream_) std::fclose(stream_);
    stream_ = file;
    owns_stream_ = true;
    return true;
}

bool is_empty_answer(const char* text) {
    return text[0] == '\0' || text[0] == '\r' || text[0] == '\n';
}

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The digits of most answers, read without the C library's general
// conversion: a sign and at most this many digits cannot overflow.
constexpr int SHORT_NUMBER_DIGITS = 18;

// strtol(text, &end, 10) for the usual answer (blanks, a sign, up to
// SHORT_NUMBER_DIGITS digits); false for anything else, which strtol takes.
bool short_integer(const char* text, long& value) {
    while (is_space(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    int digits = 0;
    long magnitude = 0;
    for (; is_digit(text[digits]); ++digits) {
        if (digits == SHORT_NUMBER_DIGITS) return false;
        magnitude = magnitude * 10 + (text[digits] - '0');
    }
    if (digits == 0) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

// strtod(text, &end) for the usual answer (blanks, a sign, decimal digits
// with a point and an exponent): std::from_chars rounds as strtod does,
// correctly. False for anything else (hexadecimal, infinity, not-a-number,
// no digits, a value out of range), which strtod takes.
bool short_real(const char* text, double& value) {
    while (is_space(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    if (!is_digit(text[0]) && !(text[0] == '.' && is_digit(text[1]))) return false;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return false;
    const char* end = text + std::strlen(text);
    double magnitude = 0.0;
    const auto result = std::from_chars(text, end, magnitude, std::chars_format::general);
    if (result.ec != std::errc()) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

bool convert_integer(const char* text, std::int32_t& target) {
    long value = 0;
    char* end = nullptr;
    if (!short_integer(text, value)) {
        value = std::strtol(text, &end, 10);
        if (end == text) return false;
    }
    // strtol saturates to long on overflow; narrow by saturating once more.
    constexpr long lowest = std::numeric_limits<std::int32_t>::min();
    constexpr long highest = std::numeric_limits<std::int32_t>::max();
    target = static_cast<std::int32_t>(value < lowest ? lowest : value > highest ? highest : value);
    return true;
}

bool convert_real(const char* text, double& target) {
    double value = 0.0;
    char* end = nullptr;
    if (!short_real(text, value)) {
        value = std::strtod(text, &end);
        if (end == text) return false;
    }
    // A not-a-number would pass every range test; it counts as no number.
    if (std::isnan(value)) return false;
    target = value;
    return true;
}

bool convert_word(const char* text, std::span<char> target) {
    if (target.empty()) return false;
    while (is_space(*text))
        ++text;
    if (*text == '\0') return false;
    std::size_t length = 0;
    while (text[length] != '\0' && !is_space(text[length]) && length + 1 < target.size()) {
        target[length] = text[length];
        ++length;
    }
    target[length] = '\0';
    return true;
}

bool convert_character(const char* text, char& target) {
    if (text[0] == '\0') return false;
    target = text[0];
    return true;
}

bool read_answer(AnswerSource& answers, std::int32_t& target) {
    return read_and_convert(answers, target, convert_integer);
}

bool read_answer(AnswerSource& answers, double& target) {
    return read_and_convert(answers, target, convert_real);
}

bool read_answer(AnswerSource& answers, std::span<char> target) {
    return read_and_convert(answers, target, convert_word);
}

bool read_answer(AnswerSource& answers, char& target) {
    return read_and_convert(answers, target, convert_character);
}

}  // namespace varnoke::dialogue
