#include "dialogue/batch_lines.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dialogue/answer_reading.hpp"

namespace varnoke::dialogue {

namespace {

constexpr auto LONGEST_LINE = static_cast<std::size_t>(ANSWER_LINE_MAX);

}  // namespace

std::optional<BatchLines> BatchLines::of_regular_file(std::FILE* stream) {
    const int descriptor = ::fileno(stream);
    if (descriptor < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    // Where the stream stands: the descriptor's offset less what the stream
    // has buffered but not handed out.
    const off_t offset = ::ftello(stream);
    if (offset < 0) return std::nullopt;
    return BatchLines(descriptor, offset);
}

BatchLines::BatchLines(int descriptor, off_t offset)
    : descriptor_(descriptor), offset_(offset), buffer_(new char[BLOCK_SIZE]) {}

bool BatchLines::next(std::string_view& line) {
    for (;;) {
        const char* begin = buffer_.get() + begin_;
        const std::size_t available = end_ - begin_;
        const std::size_t looked_at = available < LONGEST_LINE ? available : LONGEST_LINE;
        if (const void* line_end = std::memchr(begin, '\n', looked_at)) {
            const std::size_t length =
                static_cast<std::size_t>(static_cast<const char*>(line_end) - begin) + 1;
            line = {begin, length};
            begin_ += length;
            return true;
        }
        if (available >= LONGEST_LINE) {
            line = {begin, LONGEST_LINE};
            begin_ += LONGEST_LINE;
            return true;
        }
        if (!refill()) {
            // The end of the file ends its last line; a failed read drops it.
            if (failed_ || begin_ == end_) return false;
            line = {buffer_.get() + begin_, end_ - begin_};
            begin_ = end_;
            return true;
        }
    }
}

bool BatchLines::refill() {
    if (ended_) return false;
    const std::size_t kept = end_ - begin_;  // less than a line
    std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
    begin_ = 0;
    end_ = kept;
    for (;;) {
        const ssize_t got = ::pread(descriptor_, buffer_.get() + end_, BLOCK_SIZE - end_, offset_);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ended_ = true;
            failed_ = got < 0;
            return false;
        }
        offset_ += got;
        end_ += static_cast<std::size_t>(got);
        return true;
    }
}

}  // namespace varnoke::dialogue
