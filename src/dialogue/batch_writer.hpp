// The batch run's own writer: the plan texts of a batch run on several
// threads go to the console and the report as two streams, each written by
// one thread at a time and either beside the other.
#pragma once

#include <cstddef>

#include "dialogue/console.hpp"
#include "dialogue/output_sink.hpp"
#include "dialogue/report.hpp"
#include "dialogue/text_buffer.hpp"

namespace varnoke::dialogue {

class BatchWriter {
public:
    // The console, and the report's own output when it has a file.
    BatchWriter(Console& console, Report& report) : console_(console.sink), report_(report.sink()) {}

    // 1 without a report file, 2 with one.
    std::size_t stream_count() const { return report_ != nullptr ? 2 : 1; }
    // Stream 0 takes the console text, stream 1 the report text.
    void write(std::size_t stream, const PlanTexts& texts) {
        if (stream == 0) {
            console_.write(texts.console.text());
        } else {
            report_->write(texts.report.text());
        }
    }
    // Both texts, from one thread.
    void write_all(const PlanTexts& texts) {
        for (std::size_t stream = 0; stream < stream_count(); ++stream)
            write(stream, texts);
    }

private:
    OutputSink& console_;
    OutputSink* report_;
};

}  // namespace varnoke::dialogue
