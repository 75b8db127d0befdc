#include "dialogue/report.hpp"

#include <cstring>

namespace varnoke::dialogue {

bool Report::open(const char* name, const std::vector<FileIdentity>& inputs) {
    close();
    std::strncpy(name_, name, sizeof name_ - 1);
    file_ = open_for_writing_unless(name, inputs);
    if (file_ == nullptr) return false;
    sink_ = std::make_unique<OutputSink>(fileno(file_));
    return true;
}

bool Report::close() {
    if (file_ == nullptr) return true;
    bool written = sink_->flush();
    sink_.reset();
    if (std::fclose(file_) != 0) written = false;
    file_ = nullptr;
    return written;
}

}  // namespace varnoke::dialogue
