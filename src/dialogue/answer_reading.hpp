// Reading the user's answers: whole console lines for the two start-up
// questions that are always typed, and answer lines from the answer stream
// (console or batch input file) for every other question, with the four
// conversions that turn an answer into its target.
#pragma once

#include <cstdint>
#include <span>

#include "run_state.hpp"

namespace varnoke {

// Longest answer line that read_answer takes in one read, line end included;
// the rest of a longer line is left in the stream as the next answer.
inline constexpr int ANSWER_LINE_MAX = 79;

// Reads one whole line from the console into state.line, without its line
// end. The first 255 characters are kept and the rest of the line is dropped.
// Flushes the console output first so that the question is visible.
// Returns false when the console input has ended and no line was read.
bool read_console_line(RunState& state);

// Each read_answer reads one answer line of at most ANSWER_LINE_MAX
// characters from state.answer_stream into state.line. A line that begins
// with a terminator, carriage return or line feed is an empty answer and
// leaves the target alone; any other line is converted into the target, and a
// conversion that finds nothing leaves the target alone as well.
// Each returns false when the answer stream has ended and no line was read;
// the target is then unchanged.

// "%ld": an optionally signed decimal integer, saturated to 32 bits.
bool read_answer(RunState& state, std::int32_t& target);
// "%lf": a floating-point number; not-a-number counts as no number.
bool read_answer(RunState& state, double& target);
// "%s": the first word, cut to what the buffer holds with its terminator.
bool read_answer(RunState& state, std::span<char> target);
// "%c": the first character of the line, a blank included.
bool read_answer(RunState& state, char& target);

// The conversions on a text (a C string). Each returns whether it found
// something and changes its target only then. Leading white space is skipped
// by all but convert_character, and whatever follows is ignored.
bool convert_integer(const char* text, std::int32_t& target);
bool convert_real(const char* text, double& target);
bool convert_word(const char* text, std::span<char> target);
bool convert_character(const char* text, char& target);

// Whether an answer line is empty: its first character ends the text or the line.
bool is_empty_answer(const char* text);

}  // namespace varnoke
