#include "program_levels.hpp"

#include <stdio.h>  // open_memstream

#include <cstdlib>
#include <stdexcept>

#include "numerics/quality_levels.hpp"

namespace varnoke::accuracy {

namespace {

int occurrences(const std::string& text, const char* what) {
    const std::string needle(what);
    int count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

}  // namespace

ProgramLevels::ProgramLevels() : stream_(open_memstream(&buffer_, &size_)) {
    if (stream_ == nullptr) throw std::runtime_error("cannot open a memory stream for the messages");
}

ProgramLevels::~ProgramLevels() {
    std::fclose(stream_);
    std::free(buffer_);
}

std::string ProgramLevels::new_messages() {
    std::fflush(stream_);
    std::string text(buffer_ + read_, size_ - read_);
    read_ = size_;
    return text;
}

ProgramLevel ProgramLevels::compute(Level level, std::int32_t n, std::int32_t ac, double yield_fraction) {
    double percent = 0.0;
    switch (level) {
        case Level::AQL:
            percent = AQL(n, ac, yield_fraction, stream_);
            break;
        case Level::IQL:
            percent = IQL(n, ac, stream_);
            break;
        case Level::UQL:
            percent = UQL(n, ac, yield_fraction, stream_);
            break;
    }
    const std::string messages = new_messages();
    return {percent, occurrences(messages, ITERATION_LIMIT_MESSAGE), occurrences(messages, BAD_X_MESSAGE)};
}

}  // namespace varnoke::accuracy
