#include "dialogue/batch_lines.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace varnoke::dialogue {

std::optional<BatchLines> BatchLines::of_regular_file(std::FILE* stream, std::size_t block_size) {
    const int descriptor = ::fileno(stream);
    if (descriptor < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    // Where the stream stands: the descriptor's offset less what the stream
    // has buffered but not handed out.
    const off_t offset = ::ftello(stream);
    if (offset < 0) return std::nullopt;
    return BatchLines(descriptor, offset, block_size > 0 ? block_size : 1);
}

std::size_t BatchLines::read(std::uint64_t from, char* into, std::size_t size, bool& failed) const {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t read = ::pread(descriptor_, into + got, size - got,
                                     offset_ + static_cast<off_t>(from) + static_cast<off_t>(got));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) {
            failed = read < 0;
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    return got;
}

}  // namespace varnoke::dialogue
