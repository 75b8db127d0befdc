// The report file: a copy of every plan's echo and result lines. A run
// without one (no name could be opened) skips every write meant for it.
#pragma once

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "dialogue/file_identity.hpp"
#include "dialogue/file_names.hpp"
#include "dialogue/output_sink.hpp"

namespace varnoke::dialogue {

class Report {
public:
    Report() = default;
    ~Report() { close(); }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Opens `name` for writing, which creates the file or empties it; false
    // when it cannot be opened or is one of `inputs`, the files being read
    // (the report then stays without a file, and that file as it was).
    bool open(const char* name, const std::vector<FileIdentity>& inputs);
    bool is_open() const { return file_ != nullptr; }
    // The name of the file opened last (of the one tried last, when none is open).
    const char* name() const { return name_; }

    void write(std::string_view text) {
        if (sink_) sink_->write(text);
    }

    // The report's output, for a writer of its own; null without a file.
    OutputSink* sink() { return sink_.get(); }

    // Writes out what is buffered and closes the file; false when any of the
    // report was lost. True when there is no file.
    bool close();

private:
    std::FILE* file_ = nullptr;
    // Every write goes through the sink straight to the file's descriptor;
    // the stream only holds the file open.
    std::unique_ptr<OutputSink> sink_;
    char name_[NAME_BUFFER_SIZE] = {};
};

}  // namespace varnoke::dialogue
