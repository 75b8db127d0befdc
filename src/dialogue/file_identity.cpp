#include "dialogue/file_identity.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace varnoke::dialogue {

namespace {

// Moves a descriptor of 0, 1 or 2 to the lowest free one from 3 on, keeping
// its file open; -1 (and the descriptor closed) when that fails.
int above_standard_descriptors(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = fcntl(fd, F_DUPFD, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

}  // namespace

std::optional<FileIdentity> identity_of(std::FILE* stream) {
    const int fd = fileno(stream);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

std::FILE* open_for_reading(const char* name) {
    const int fd = above_standard_descriptors(open(name, O_RDONLY));
    if (fd < 0) return nullptr;
    std::FILE* stream = fdopen(fd, "r");
    if (stream == nullptr) close(fd);
    return stream;
}

std::FILE* open_for_writing_unless(const char* name, const std::vector<FileIdentity>& inputs) {
    // Not truncated yet: whether it may be emptied is known only once it is open.
    const int fd = above_standard_descriptors(open(name, O_WRONLY | O_CREAT, 0666));
    if (fd < 0) return nullptr;
    struct stat status {};
    if (fstat(fd, &status) != 0 ||
        std::find(inputs.begin(), inputs.end(), FileIdentity{status.st_dev, status.st_ino}) != inputs.end()) {
        close(fd);
        return nullptr;
    }
    // What cannot be emptied (a terminal, the null device) is written as it
    // is, as opening it for writing would; a regular file must be emptied,
    // unless it is empty already: truncating even an empty file makes some
    // file systems (ext4) write the whole new report out when it is closed,
    // which a large batch run then waits for.
    const bool empty_file = S_ISREG(status.st_mode) && status.st_size == 0;
    if (!empty_file && ftruncate(fd, 0) != 0 && S_ISREG(status.st_mode)) {
        close(fd);
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, "w");
    if (stream == nullptr) close(fd);
    return stream;
}

}  // namespace varnoke::dialogue
