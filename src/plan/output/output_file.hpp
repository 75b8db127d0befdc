// A file the command writes (the SVG picture), opened so that it never takes
// descriptor 0, 1 or 2, and closed with every write checked.
#pragma once

#include <cstdio>
#include <string>

#include "plan/output/text_output.hpp"

namespace varnoke::plan {

class OutputFile {
public:
    explicit OutputFile(
        const std::string& path);  // stream() is null when it cannot be opened; errno says why
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* stream() const { return stream_; }

    // Flushes `written` (which writes to stream()) and closes the file: 0, or
    // the errno of the first failure.
    int close(TextOutput& written);

private:
    std::FILE* stream_ = nullptr;
};

}  // namespace varnoke::plan
