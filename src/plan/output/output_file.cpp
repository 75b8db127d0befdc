#include "plan/output/output_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace varnoke::plan {

namespace {

constexpr int FIRST_FREE_DESCRIPTOR = 3;

}  // namespace

OutputFile::OutputFile(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return;
    if (fd < FIRST_FREE_DESCRIPTOR) {
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, FIRST_FREE_DESCRIPTOR);
        const int saved = errno;
        ::close(fd);
        errno = saved;
        if (moved < 0) return;
        fd = moved;
    }
    stream_ = fdopen(fd, "w");
    if (stream_ == nullptr) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
    }
}

OutputFile::~OutputFile() {
    if (stream_ != nullptr) std::fclose(stream_);
}

int OutputFile::close(TextOutput& written) {
    const bool flushed = written.finish();
    errno = 0;
    const bool closed = std::fclose(stream_) == 0;
    const int close_error = errno != 0 ? errno : EIO;
    stream_ = nullptr;
    if (!flushed) return written.error();
    return closed ? 0 : close_error;
}

}  // namespace varnoke::plan
