// The answer lines of a batch input file that is a regular file, read in
// large blocks straight from its descriptor: the same lines, cut the same
// way, as reading it line by line with the C library (ANSWER_LINE_MAX
// characters at most, the line end included; a longer line goes on as the
// next answer; the last line may lack its line end).
//
// The lines start where the stream stands (what it has buffered, say after
// the first character was tried, is not lost) and the stream is left alone:
// nothing reads it afterwards. A read error ends the lines, and the line it
// interrupted is dropped, as the C library's line reading drops it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace varnoke::dialogue {

class BatchLines {
public:
    // The lines from where `stream` stands, when it is a regular file read
    // through a descriptor; nothing for anything else (a terminal, a pipe, a
    // memory stream), which is then read line by line as before.
    static std::optional<BatchLines> of_regular_file(std::FILE* stream);

    // The next answer line, valid until the next call; false when the file
    // has ended (or could not be read further) and no line was left.
    bool next(std::string_view& line);

private:
    static constexpr std::size_t BLOCK_SIZE = std::size_t{64} * 1024;

    BatchLines(int descriptor, off_t offset);
    // Keeps the unread part and reads more after it; false when nothing more
    // can be read.
    bool refill();

    int descriptor_;
    off_t offset_;  // where the next read starts in the file
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;  // unread text: [begin_, end_)
    std::size_t end_ = 0;
    bool ended_ = false;  // the file has ended or failed: nothing more to read
    bool failed_ = false;
};

}  // namespace varnoke::dialogue
