// Fuzz target for the answer reading and the file-name cutting: the input is
// one text given to every conversion, and the same bytes as a console and an
// answer stream read line by line until they end.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "dialogue/answer_reading.hpp"
#include "dialogue/file_names.hpp"
#include "dialogue/console.hpp"
#include "fuzz_check.hpp"

namespace {

using namespace varnoke;

bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The "%ld" answer worked out digit by digit: white space, a sign, the
// decimal digits, saturated to the 32-bit range. False when no digit follows.
bool expected_count(const char* text, std::int32_t& count) {
    while (is_space(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    if (*text < '0' || *text > '9') return false;
    constexpr std::int64_t beyond = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = std::min(magnitude * 10 + (*text - '0'), beyond);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    count = static_cast<std::int32_t>(std::min<std::int64_t>(value, beyond - 1));
    return true;
}

void check_conversions(const char* text) {
    std::int32_t count = 12345;
    std::int32_t expected = 12345;
    FUZZ_CHECK(dialogue::convert_integer(text, count) == expected_count(text, expected));
    FUZZ_CHECK(count == expected);

    double real = 0.5;
    if (dialogue::convert_real(text, real)) {
        FUZZ_CHECK(real == real);  // never a not-a-number
    } else {
        FUZZ_CHECK(real == 0.5);
    }

    // The word, in every buffer size that a name or a line could offer.
    const char* word = text;
    while (is_space(*word))
        ++word;
    const std::size_t word_length = std::strcspn(word, " \t\n\v\f\r");
    for (std::size_t size = 1; size <= dialogue::NAME_BUFFER_SIZE; ++size) {
        char buffer[dialogue::NAME_BUFFER_SIZE + 1];
        std::memset(buffer, '#', sizeof buffer);
        buffer[0] = '\0';
        const bool found = dialogue::convert_word(text, std::span<char>(buffer, size));
        FUZZ_CHECK(buffer[size] == '#');  // nothing beyond the span
        if (!found) {
            FUZZ_CHECK(word_length == 0 && buffer[0] == '\0');
            continue;
        }
        const std::size_t length = std::strlen(buffer);
        FUZZ_CHECK(length < size);
        FUZZ_CHECK(length == std::min(word_length, size - 1));
        FUZZ_CHECK(std::memcmp(buffer, word, length) == 0);
    }

    char reply = 'y';
    if (dialogue::convert_character(text, reply)) {
        FUZZ_CHECK(reply == text[0]);
    } else {
        FUZZ_CHECK(reply == 'y' && text[0] == '\0');
    }
    FUZZ_CHECK(dialogue::is_empty_answer(text) == (text[0] == '\0' || text[0] == '\r' || text[0] == '\n'));
}

// A name buffer holds whatever an answer left there, not always terminated.
void check_cut_base_name(const std::uint8_t* data, std::size_t size) {
    char name[dialogue::NAME_BUFFER_SIZE];
    std::memset(name, 'x', sizeof name);
    std::memcpy(name, data, std::min(size, sizeof name));
    const std::string before(name, sizeof name);
    dialogue::cut_base_name(name);
    const std::size_t length = std::strlen(name);
    FUZZ_CHECK(length >= 1 && length <= static_cast<std::size_t>(dialogue::BASE_NAME_MAX));
    FUZZ_CHECK(std::strpbrk(name, ". ") == nullptr);
    const bool is_default = std::strcmp(name, dialogue::DEFAULT_BASE_NAME) == 0;
    FUZZ_CHECK(is_default || before.compare(0, length, name) == 0);
    // Room for the extension and the terminator is always left.
    std::strcat(name, dialogue::REPORT_EXTENSION);
}

std::FILE* open_bytes(const std::string& bytes) {
    // A memory stream of no bytes is refused on some C libraries.
    return bytes.empty() ? std::fopen("/dev/null", "r")
                         : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
}

void check_line_reading(const std::string& bytes) {
    std::FILE* sink = std::fopen("/dev/null", "w");

    // Console lines: at most 255 characters kept, one line per read.
    {
        dialogue::Console console(open_bytes(bytes), sink);
        std::size_t lines = 0;
        while (dialogue::read_console_line(console)) {
            FUZZ_CHECK(std::strlen(console.line) < sizeof console.line);
            FUZZ_CHECK(std::strchr(console.line, '\n') == nullptr);
            FUZZ_CHECK(++lines <= bytes.size());
        }
        std::fclose(console.in);
    }

    // Answer lines with the four conversions in the order of a plan: at most
    // 79 characters each, and every read takes at least one byte.
    {
        dialogue::Console console(open_bytes(bytes), sink);
        dialogue::AnswerSource answers(console);
        std::size_t reads = 0;
        std::int32_t n = 0;
        double yield_fraction = 0.0;
        char reply = '\0';
        char word[dialogue::NAME_BUFFER_SIZE] = {};
        for (bool more = true; more; ++reads) {
            FUZZ_CHECK(reads <= bytes.size());
            switch (reads % 4) {
                case 0:
                    more = dialogue::read_answer(answers, n);
                    break;
                case 1:
                    more = dialogue::read_answer(answers, yield_fraction);
                    break;
                case 2:
                    more = dialogue::read_answer(answers, std::span<char>(word));
                    break;
                default:
                    more = dialogue::read_answer(answers, reply);
                    break;
            }
            FUZZ_CHECK(std::strlen(answers.line) <= static_cast<std::size_t>(dialogue::ANSWER_LINE_MAX));
            FUZZ_CHECK(std::strlen(word) < sizeof word);
        }
        FUZZ_CHECK(yield_fraction == yield_fraction);
        std::fclose(console.in);
    }
    std::fclose(sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    check_conversions(bytes.c_str());  // the text up to its first NUL
    check_cut_base_name(data, size);
    check_line_reading(bytes);
    return 0;
}
