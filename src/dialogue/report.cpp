#include "dialogue/report.hpp"

#include <cstring>

namespace varnoke {

bool Report::open(const char* name, const std::vector<FileIdentity>& inputs) {
    close();
    std::strncpy(name_, name, sizeof name_ - 1);
    file_ = open_for_writing_unless(name, inputs);
    return file_ != nullptr;
}

bool Report::close() {
    if (file_ == nullptr) return true;
    bool written = std::ferror(file_) == 0;
    if (std::fflush(file_) != 0) written = false;
    if (std::fclose(file_) != 0) written = false;
    file_ = nullptr;
    return written;
}

}  // namespace varnoke
