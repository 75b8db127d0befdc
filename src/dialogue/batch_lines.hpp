// The answer lines of a batch input file that is a regular file, read
// straight from its descriptor in blocks of its bytes that any thread may
// read at any time: the same lines, cut the same way, as reading the file
// line by line with the C library (ANSWER_LINE_MAX characters at most, the
// line end included; a longer line goes on as the next answer; the last line
// may lack its line end).
//
// Block k holds the bytes from k * block_size on (counted from where the
// lines start) and the answer lines that start among them. Where its first
// line starts is known only from the block before it (a long line may cross
// blocks), so each cut starts where the one before it said the next line
// starts.
//
// The lines start where the stream stands (what it has buffered, say after
// the first character was tried, is not lost) and the stream is left alone:
// nothing reads it afterwards. A read error ends the lines, and the line it
// interrupted is dropped, as the C library's line reading drops it.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "dialogue/answer_reading.hpp"

namespace varnoke::dialogue {

class BatchLines {
public:
    // Some 70 plans a block: a thread hands on its work to the others once a
    // block, and with blocks of 128 bytes (8 plans) on 15 threads the
    // hand-overs' wake-ups cost more than a third of a run's time. Larger
    // blocks save little more and cost memory (the ring keeps 5 results a
    // thread, some 100 KB each at this size).
    static constexpr std::size_t DEFAULT_BLOCK_SIZE = 1024;

    // The lines from where `stream` stands, when it is a regular file read
    // through a descriptor; nothing for anything else (a terminal, a pipe, a
    // memory stream), which is then read line by line as before.
    static std::optional<BatchLines> of_regular_file(std::FILE* stream,
                                                     std::size_t block_size = DEFAULT_BLOCK_SIZE);

    std::size_t block_size() const { return block_size_; }

    // Room for one block's bytes and the rest of its last line; made for
    // blocks of the given size, it grows on its first cut of larger ones.
    class Buffer {
    public:
        explicit Buffer(std::size_t block_size = DEFAULT_BLOCK_SIZE)
            : bytes_(new char[block_size + LONGEST_LINE]), size_(block_size + LONGEST_LINE) {}

    private:
        friend class BatchLines;
        char* room(std::size_t size) {
            if (size > size_) {
                bytes_.reset(new char[size]);
                size_ = size;
            }
            return bytes_.get();
        }
        std::unique_ptr<char[]> bytes_;
        std::size_t size_;
    };

    // Where the cut of a block stopped.
    struct Cut {
        std::uint64_t next;  // where the next line starts
        bool ended;          // the lines have ended (the file, or a read error)
    };

    // Calls take(line) for each answer line that starts in block `block` from
    // `first` on (first lies in the block, or is the start of the next
    // one), in order, while take returns true; `line` holds the line's bytes,
    // valid during the call.
    template <typename Take>
    Cut cut(std::uint64_t block, std::uint64_t first, Buffer& buffer, Take&& take) const {
        const std::uint64_t block_end = (block + 1) * block_size_;
        if (first >= block_end) return {first, false};
        bool failed = false;
        // The bytes up to the block's end and the rest of a line that starts
        // before it.
        const std::size_t wanted = std::min<std::uint64_t>(block_end - first, block_size_) + LONGEST_LINE;
        char* const bytes = buffer.room(block_size_ + LONGEST_LINE);
        const std::size_t got = read(first, bytes, wanted, failed);
        std::size_t at = 0;
        while (first + at < block_end) {
            const std::size_t available = got - at;
            if (available == 0) return {first + at, true};
            const std::size_t looked_at = available < LONGEST_LINE ? available : LONGEST_LINE;
            std::size_t length = looked_at;
            if (const void* line_end = std::memchr(bytes + at, '\n', looked_at)) {
                length = static_cast<std::size_t>(static_cast<const char*>(line_end) - (bytes + at)) + 1;
            } else if (looked_at < LONGEST_LINE && failed) {
                return {first + at, true};  // the line that the error interrupted
            }
            const bool more = take(std::string_view(bytes + at, length));
            at += length;
            if (!more) break;
        }
        return {first + at, false};
    }

private:
    static constexpr auto LONGEST_LINE = static_cast<std::size_t>(ANSWER_LINE_MAX);

    BatchLines(int descriptor, off_t offset, std::size_t block_size)
        : descriptor_(descriptor), offset_(offset), block_size_(block_size) {}
    // Reads up to `size` bytes from `from` on (counted from the first line);
    // fewer at the end of the file or at a read error, which sets `failed`.
    std::size_t read(std::uint64_t from, char* into, std::size_t size, bool& failed) const;

    int descriptor_;
    off_t offset_;  // where the first line starts in the file
    std::size_t block_size_;
};

}  // namespace varnoke::dialogue
