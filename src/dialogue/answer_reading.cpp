// Answer lines and their conversions. The conversions follow the standard
// library's strtol and strtod (C locale): leading white space, an optional
// sign, the longest number prefix; the rest of the line is ignored.
#include "answer_reading.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "dialogue/file_identity.hpp"

namespace varnoke {

namespace {

bool is_space(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Reads one answer line with the conversion `convert`, as read_answer says.
template <typename Target, typename Convert>
bool read_and_convert(AnswerSource& answers, Target& target, Convert convert) {
    // Nobody waits on a batch input file, so only the console is flushed.
    if (answers.from_console()) answers.flush_console();
    if (std::fgets(answers.line, ANSWER_LINE_MAX + 1, answers.stream()) == nullptr) return false;
    if (!is_empty_answer(answers.line)) convert(answers.line, target);
    return true;
}

}  // namespace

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

}  // namespace varnoke
