// Answer lines and their conversions. The conversions follow the standard
// library's strtol and strtod (C locale): leading white space, an optional
// sign, the longest number prefix; the rest of the line is ignored.
#include "answer_reading.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace varnoke {

namespace {

bool is_space(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Reads one answer line with the conversion `convert`, as read_answer says.
template <typename Target, typename Convert>
bool read_and_convert(RunState& state, Target& target, Convert convert) {
    // Nobody waits on a batch input file, so only the console is flushed.
    if (state.answer_stream == state.console_in) std::fflush(state.console_out);
    if (std::fgets(state.line, ANSWER_LINE_MAX + 1, state.answer_stream) == nullptr) return false;
    if (!is_empty_answer(state.line)) convert(state.line, target);
    return true;
}

}  // namespace

bool read_console_line(RunState& state) {
    constexpr std::size_t kept = sizeof state.line - 1;
    std::fflush(state.console_out);
    std::size_t length = 0;
    int c = std::getc(state.console_in);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        if (length < kept) state.line[length++] = static_cast<char>(c);
        c = std::getc(state.console_in);
    }
    state.line[length] = '\0';
    return true;
}

bool is_empty_answer(const char* text) {
    return text[0] == '\0' || text[0] == '\r' || text[0] == '\n';
}

bool convert_integer(const char* text, std::int32_t& target) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text) return false;
    // strtol saturates to long on overflow; narrow by saturating once more.
    constexpr long lowest = std::numeric_limits<std::int32_t>::min();
    constexpr long highest = std::numeric_limits<std::int32_t>::max();
    target = static_cast<std::int32_t>(value < lowest ? lowest : value > highest ? highest : value);
    return true;
}

bool convert_real(const char* text, double& target) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // A not-a-number would pass every range test; it counts as no number.
    if (end == text || std::isnan(value)) return false;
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

bool read_answer(RunState& state, std::int32_t& target) {
    return read_and_convert(state, target, convert_integer);
}

bool read_answer(RunState& state, double& target) {
    return read_and_convert(state, target, convert_real);
}

bool read_answer(RunState& state, std::span<char> target) {
    return read_and_convert(state, target, convert_word);
}

bool read_answer(RunState& state, char& target) {
    return read_and_convert(state, target, convert_character);
}

}  // namespace varnoke
