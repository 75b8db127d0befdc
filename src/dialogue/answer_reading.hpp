// Reading the user's answers: answer lines from the answer source (the
// console or a batch input file) for every question but the two start-up
// questions that are always typed (console.hpp), with the four conversions
// that turn an answer into its target.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "dialogue/console.hpp"

namespace varnoke::dialogue {

// Longest answer line that read_answer takes in one read, line end included;
// the rest of a longer line is left in the stream as the next answer.
inline constexpr int ANSWER_LINE_MAX = 79;

// Where the answers come from: the console's input until a batch input file
// is opened, that file from then on. Owns the file and closes it.
class AnswerSource {
public:
    explicit AnswerSource(Console& console) : console_(console), stream_(console.in) {}
    // Answers from a stream that the caller owns and closes (tests, fuzzers).
    AnswerSource(Console& console, std::FILE* answers) : console_(console), stream_(answers) {}
    ~AnswerSource();
    AnswerSource(const AnswerSource&) = delete;
    AnswerSource& operator=(const AnswerSource&) = delete;

    // Opens `name` for reading and takes its answers from then on. A name
    // that opens but cannot be read (a directory, say) counts as not opened;
    // false then, and the answers still come from the console.
    bool open_batch_file(const char* name);
    bool from_console() const { return stream_ == console_.in; }
    std::FILE* stream() const { return stream_; }
    void flush_console() { console_.flush(); }

    char line[ANSWER_LINE_MAX + 1] = {};  // the most recent answer line

private:
    Console& console_;
    std::FILE* stream_;
    bool owns_stream_ = false;  // a batch input file that open_batch_file opened
};

// Each read_answer reads one answer line of at most ANSWER_LINE_MAX
// characters from the answer source into its line; answers typed at the
// console are asked for with the console output flushed. A line that begins
// with a terminator, carriage return or line feed is an empty answer and
// leaves the target alone; any other line is converted into the target, and a
// conversion that finds nothing leaves the target alone as well.
// Each returns false when the answer stream has ended and no line was read;
// the target is then unchanged.

// The line alone, into answers.line, for a caller that converts it itself.
bool read_answer_line(AnswerSource& answers);
// "%ld": an optionally signed decimal integer, saturated to 32 bits.
bool read_answer(AnswerSource& answers, std::int32_t& target);
// "%lf": a floating-point number; not-a-number counts as no number.
bool read_answer(AnswerSource& answers, double& target);
// "%s": the first word, cut to what the buffer holds with its terminator.
bool read_answer(AnswerSource& answers, std::span<char> target);
// "%c": the first character of the line, a blank included.
bool read_answer(AnswerSource& answers, char& target);

// The conversions on a text (a C string). Each returns whether it found
// something and changes its target only then. Leading white space is skipped
// by all but convert_character, and whatever follows is ignored.
bool convert_integer(const char* text, std::int32_t& target);
bool convert_real(const char* text, double& target);
bool convert_word(const char* text, std::span<char> target);
bool convert_character(const char* text, char& target);

// Whether an answer line is empty: its first character ends the text or the line.
bool is_empty_answer(const char* text);

}  // namespace varnoke::dialogue
