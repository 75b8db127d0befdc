#include "dialogue/report.hpp"

#include <cstring>

namespace varnoke {

bool Report::open(const char* name) {
    close();
    std::strncpy(name_, name, sizeof name_ - 1);
    file_ = std::fopen(name, "w");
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
